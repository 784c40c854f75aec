# Runs one scenario script: cmake -DPROGRAM=... -DSCRIPT=... -DSOURCE_DIR=...
# -DWORK_DIR=... -P run_scenario.cmake
#
# The working directory is a fresh copy of SOURCE_DIR (so scripts may read the
# files beside them and write files of their own). A comment line
# "# arguments: A B" in the script puts A B on the command line before
# "--batch SCRIPT" (Kelvara's expert word, Tarnwick's pole figure files).
# A Kelvara script with a line "# then tarnwick: FILE" goes on in Tarnwick: once
# Kelvara has ended, Tarnwick (-DTARNWICK=...) runs the script FILE in the same
# folder, so it opens what Kelvara wrote; its standard output follows Kelvara's
# and NAME.out holds both.
foreach(_var PROGRAM SCRIPT SOURCE_DIR WORK_DIR)
    if(NOT DEFINED ${_var})
        message(FATAL_ERROR "run_scenario.cmake needs -D${_var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(GLOB _items ${SOURCE_DIR}/*)
foreach(_item IN LISTS _items)
    get_filename_component(_item_name ${_item} NAME)
    if(NOT _item_name STREQUAL "CMakeLists.txt")
        file(COPY ${_item} DESTINATION ${WORK_DIR})
    endif()
endforeach()

get_filename_component(_script_name ${SCRIPT} NAME)
get_filename_component(_stem ${SCRIPT} NAME_WE)
get_filename_component(_script_dir ${SCRIPT} DIRECTORY)

set(_arguments)
file(STRINGS ${SCRIPT} _argument_lines REGEX "^#[ \t]*arguments:")
if(_argument_lines)
    list(GET _argument_lines 0 _line)
    string(REGEX REPLACE "^#[ \t]*arguments:[ \t]*" "" _line "${_line}")
    separate_arguments(_arguments UNIX_COMMAND "${_line}")
endif()

execute_process(COMMAND ${PROGRAM} ${_arguments} --batch ${_script_name}
                WORKING_DIRECTORY ${WORK_DIR}
                INPUT_FILE /dev/null
                OUTPUT_VARIABLE _out
                ERROR_VARIABLE _err
                RESULT_VARIABLE _status)

file(STRINGS ${SCRIPT} _then_lines REGEX "^#[ \t]*then tarnwick:")
if(_then_lines AND _status STREQUAL "0")
    if(NOT DEFINED TARNWICK)
        message(FATAL_ERROR "${_script_name} goes on in Tarnwick: run_scenario.cmake needs -DTARNWICK=...")
    endif()
    list(GET _then_lines 0 _line)
    string(REGEX REPLACE "^#[ \t]*then tarnwick:[ \t]*" "" _then_script "${_line}")
    execute_process(COMMAND ${TARNWICK} --batch ${_then_script}
                    WORKING_DIRECTORY ${WORK_DIR}
                    INPUT_FILE /dev/null
                    OUTPUT_VARIABLE _then_out
                    ERROR_VARIABLE _then_err
                    RESULT_VARIABLE _status)
    string(APPEND _out "${_then_out}")
    string(APPEND _err "${_then_err}")
endif()
file(WRITE ${WORK_DIR}/${_stem}.actual ${_out})

set(_failed FALSE)
if(NOT _status STREQUAL "0")
    message("${_script_name}: exit status ${_status}")
    set(_failed TRUE)
endif()
if(EXISTS ${_script_dir}/${_stem}.out)
    file(READ ${_script_dir}/${_stem}.out _expected)
    if(NOT _out STREQUAL _expected)
        message("${_script_name}: standard output differs from ${_stem}.out")
        execute_process(COMMAND diff -u ${_script_dir}/${_stem}.out ${WORK_DIR}/${_stem}.actual)
        set(_failed TRUE)
    endif()
endif()
if(_failed)
    message("--- standard output ---\n${_out}--- standard error ---\n${_err}")
    message(FATAL_ERROR "scenario ${_script_name} failed")
endif()
