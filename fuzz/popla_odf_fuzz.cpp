// popLA ODF files (.sod and the like), read in both expansion modes.
#include "core/declare.hpp"
#include "fuzz_input.hpp"
#include "texture/odf_read_result.hpp"
#include "texture/popla_odf_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = kelvara::fuzz::InputFile(data, size, "input.sod");
    for (int mode : {kelvara::texture::ExpandModeOperators, kelvara::texture::ExpandModeRules}) {
        kelvara::OrientationsRec record;
        (void)kelvara::texture::ReadPopLAODF(file, record, mode);
    }
    return 0;
}
