// The material database dravelle.dat: one entry per phase with its name, the 21
// single-crystal stiffness constants (GPa), crystal symmetry class, unit cell, the
// aggregate E, nu, K, G and three lines of literature reference.
//
// File layout, one keyword record per line, an entry owning the lines from its
// "#NAME" line to the next one:
//   #NAME "iron"
//   #CIJKL  237.000    0.000 ...            (21 values, order of PackCijkl)
//   #CRYST  2.86600  2.86600  2.86600 90.00000 90.00000 90.00000   (cell, degrees)
//   #SYM   1
//   #EPKG  212.600    0.295  173.000   82.200                      (E, nu, K, G)
//   #REF1 ...   #REF2 ...   #REF3 ...
//   (empty line)
#pragma once

#include <filesystem>
#include <string>

#include "core/declare.hpp"

namespace kelvara::files {

// The eight keywords, in the order in which a line is tested for them.
inline constexpr const char* MaterialKeywords[] = {"#NAME", "#CIJKL", "#SYM",  "#CRYST",
                                                   "#EPKG", "#REF1",  "#REF2", "#REF3"};

// More materials than any database holds; each entry costs a whole OrientationsRec.
constexpr Integer MaxMaterialEntries = 10000;

// What ReadMaterialDB found wrong with a file it could not read to its end.
struct MaterialDBStatus {
    bool FileMissing = false; // no file at the path
    int Line = 0;             // 1-based line that stopped the reading, 0 when none
    std::string Problem;      // why, in words; empty when the file was read completely
};

// Entry defaults: unit grain shape, hkl (1 1 1), unit cubic cell (angles pi/2),
// weight 1, HKLODFNUMP 144; every other field zero, false or empty.
void InitMaterialRec(OrientationsRec& entry);

// The built-in material "iron": bcc iron with the single-crystal stiffness
// C11 = 237, C12 = 141, C44 = 116 GPa, an isotropic aggregate of E = 212.6 GPa,
// nu = 0.295, and the Eshelby tensor of a sphere in it.
void SetDefaultMaterial(OrientationsRec& record);

// Frees every record of the list and leaves it empty.
void FreeMaterialList(ORTN_Array& MaterialList);

// Makes the list n long: records beyond n are freed, new slots hold no record.
void SetMaterialListLength(ORTN_Array& MaterialList, std::size_t n);

// Reads the file into the list and returns the index of its last entry, or -1 when
// the file is missing, holds no "#NAME" line or a number does not convert. The list
// is first cut to its entry 0 (which a missing file leaves in place). Reading stops
// at the first damaged line; the entries completed before it stay in the list, the
// damaged entry is dropped (a record that was at its index before stays there).
// Keyword lines before the first "#NAME" line belong to no entry and are skipped.
Integer ReadMaterialDB(ORTN_Array& MaterialList, const std::filesystem::path& path,
                       MaterialDBStatus* status = nullptr);

// The nine lines that store an entry, each ended by a line break. The cell angles are
// written as they are held (the database entries of the window hold them in degrees).
std::string FormatMaterialEntry(const OrientationsRec& entry);

// Empty when the entry can be stored so that it reads back unchanged; otherwise the
// reason: a double quote in the name, a keyword or a line break in the name or a
// reference, a crystal class outside 0..10 or a number that is not finite.
std::string CheckMaterialEntry(const OrientationsRec& entry);

// Appends entry `index` of the list to the end of the existing file. The new contents
// are written to a temporary file beside it (ReplaceFileContents), which then replaces
// the file in one rename, so that a failed write leaves the file as it was. Returns false with the
// reason in `error` when nothing was stored: no such file, an index outside the list,
// an entry that would not read back (CheckMaterialEntry), or a file that cannot be
// written.
bool AppendMaterialDB(const ORTN_Array& MaterialList, Integer index,
                      const std::filesystem::path& path, std::string* error = nullptr);

// Replaces the entry of the existing file whose name is the name of `entry` (the last
// one when several carry it, the one a choice loads) by `entry`; the lines of every
// other entry stay as they are. Written like AppendMaterialDB; false with the reason
// when nothing was stored (also when no entry carries the name).
bool ReplaceMaterialDB(const OrientationsRec& entry, const std::filesystem::path& path,
                       std::string* error = nullptr);

// The name of a "#NAME" line: the text between its first two double quotes, empty when
// there are fewer.
std::string MaterialNameOfLine(const std::string& line);

} // namespace kelvara::files
