// MTEX generic ODF exports; the question about a bad line is answered Yes and No.
#include "core/declare.hpp"
#include "fuzz_input.hpp"
#include "texture/mtex_odf_reader.hpp"
#include "texture/odf_read_result.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = kelvara::fuzz::InputFile(data, size, "input.txt");
    for (bool answer : {true, false}) {
        kelvara::OrientationsRec record;
        (void)kelvara::texture::LoadODFMTEX(file, record, kelvara::texture::ExpandModeRules,
                                            [answer](const std::string&) { return answer; });
    }
    return 0;
}
