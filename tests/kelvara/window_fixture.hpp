// The window of a test: a program folder of its own below the system's temporary
// folder with the shipped material database, the window logic on a batch UiServices
// whose boxes go to out_, removed with everything in it at the end.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "forms/batch_ui_services.hpp"
#include "kelvara/mainform.hpp"
#include "support/temp_folder.hpp"

namespace kelvara::testing {

// A temporary program folder holding a copy of the shipped material database.
class ProgramFolder : public TempFolder {
public:
    ProgramFolder() : TempFolder("kelvara_program") {
        std::filesystem::copy_file(std::filesystem::path(KELVARA_DATA) / "dravelle.dat",
                                   Path() / "dravelle.dat");
    }
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        w_ = std::make_unique<mainform::TMainForm>(ui_, dir_, std::vector<std::string>{});
    }
    void TearDown() override { w_.reset(); }

    ProgramFolder folder_;
    const std::filesystem::path dir_ = folder_.Path();
    std::ostringstream out_;
    forms::BatchUiServices ui_{out_};
    std::unique_ptr<mainform::TMainForm> w_;
};

} // namespace kelvara::testing
