/*
 * Picks the reader for a texture file by scanning its first ten lines, then tries the readers one
 * by one with the hinted kind first. ReadSignature notes whether the file opened, whether it is
 * empty, and whether it shows a popLA or MTEX header. SignatureRefusal turns that into a reason to
 * skip a kind before its reader runs, and ReadAs calls the reader. ReadODFFileByContent gathers
 * the refusals, and ODFFileRefusalText turns them into the message.
 */
#include "texture/odf_file_kind.hpp"

#include "core/text_lines.hpp"
#include "texture/mtex_odf_reader.hpp"
#include "texture/popla_odf_reader.hpp"
#include "texture/wts_reader.hpp"

namespace kelvara::texture {

namespace {

// The lines that show the kind: a popLA header in line 2, an MTEX header in 1..10.
constexpr int SignatureLines = 10;

struct Signature {
    bool opened = false;
    bool empty = true;
    bool popLA = false;
    bool mtex = false;
};

Signature ReadSignature(const std::string& fileName) {
    Signature s;
    core::TextLineReader file(fileName);
    if (!file.IsOpen()) return s;
    s.opened = true;
    for (int n = 1; n <= SignatureLines && !file.AtEnd(); ++n) {
        const std::string line = file.ReadLine();
        if (!line.empty()) s.empty = false;
        if (n == 2 && IsPopLASectionHeader(line)) s.popLA = true;
        if (IsMTEXHeader(line)) s.mtex = true;
    }
    return s;
}

// Why a file of this signature is not of the kind before its reader is asked; empty
// when the reader is to decide.
std::string SignatureRefusal(ODFFileKind kind, const Signature& s) {
    if (s.empty) return "the file is empty";
    switch (kind) {
    case ODFFileKind::PopLA:
        return s.popLA ? ""
                       : std::string("line 2 is no section header (") + PopLAHeaderExpected + ")";
    case ODFFileKind::MTEX:
        return s.mtex ? "" : MTEXHeaderMissing;
    // A grain list has no header of its own, so it is taken by exclusion: either signature rules
    // it out.
    case ODFFileKind::Grains:
        if (s.popLA) return "line 2 is the section header of a popLA ODF";
        if (s.mtex) return "it has the column header of an MTEX export";
        return "";
    }
    return "";
}

ODFReadResult ReadAs(ODFFileKind kind, const std::string& fileName, OrientationsRec& record,
                     int mode, const YesNoQuestion& ask) {
    switch (kind) {
    case ODFFileKind::PopLA:
        return ReadPopLAODF(fileName, record, mode);
    case ODFFileKind::MTEX:
        return LoadODFMTEX(fileName, record, mode, ask);
    case ODFFileKind::Grains:
        return ReadWTSFile(fileName, record);
    }
    return ODFReadResult::Failure();
}

} // namespace

const char* ODFFileKindName(ODFFileKind kind) {
    switch (kind) {
    case ODFFileKind::PopLA:
        return "popLA ODF";
    case ODFFileKind::MTEX:
        return "MTEX ODF export";
    case ODFFileKind::Grains:
        return "grain list (WTS)";
    }
    return "";
}

ODFFileLoad ReadODFFileByContent(const std::string& fileName, OrientationsRec& record, int mode,
                                 ODFFileKind hint, const YesNoQuestion& ask) {
    ODFFileLoad load;
    const Signature signature = ReadSignature(fileName);
    if (!signature.opened) {
        load.result = ODFReadResult::CannotOpen(fileName);
        return load;
    }
    // The hint comes first and the other kinds follow in their fixed order, with no repeats: hint
    // MTEX gives MTEX, PopLA, Grains.
    std::vector<ODFFileKind> order{hint};
    for (ODFFileKind k : {ODFFileKind::PopLA, ODFFileKind::MTEX, ODFFileKind::Grains})
        if (k != hint) order.push_back(k);
    for (ODFFileKind kind : order) {
        std::string reason = SignatureRefusal(kind, signature);
        if (reason.empty()) {
            ODFReadResult result = ReadAs(kind, fileName, record, mode, ask);
            if (result.Succeeded()) {
                load.kind = kind;
                load.result = std::move(result);
                return load;
            }
            // A failure that carries detail ends the search without trying the remaining kinds. A
            // failure without detail only adds a refusal, and the next kind is tried.
            if (!result.detail.empty()) { // could not be read after all
                load.result = std::move(result);
                return load;
            }
            reason = result.reason.empty() ? "its reader refused it" : result.reason;
        }
        load.refusals.push_back({kind, reason});
    }
    load.result = ODFReadResult::Failure();
    return load;
}

std::string ODFFileRefusalText(const std::string& fileName, const ODFFileLoad& load) {
    std::string text = ODFNotReadMessage;
    // With a detail the list of refusals is left out.
    if (!load.result.detail.empty()) return text + "\n" + load.result.detail + ".";
    text += "\n\"" + fileName + "\" is none of the files that Load ODF reads:";
    for (const ODFKindRefusal& r : load.refusals)
        text += "\n- " + std::string(ODFFileKindName(r.kind)) + ": " + r.reason + ".";
    return text;
}

} // namespace kelvara::texture
