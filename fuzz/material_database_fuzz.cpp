// The material database (dravelle.dat), read into a list that holds an entry before.
#include "files/material_database.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelvara::ORTN_Array list;
    kelvara::files::SetMaterialListLength(list, 1);
    list[0] = new kelvara::OrientationsRec;
    kelvara::files::InitMaterialRec(*list[0]);
    kelvara::files::SetDefaultMaterial(*list[0]);
    kelvara::files::MaterialDBStatus status;
    (void)kelvara::files::ReadMaterialDB(list, kelvara::fuzz::InputFile(data, size, "dravelle.dat"),
                                         &status);
    kelvara::files::FreeMaterialList(list);
    return 0;
}
