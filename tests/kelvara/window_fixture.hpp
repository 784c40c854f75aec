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

#include <unistd.h>

#include "forms/batch_ui_services.hpp"
#include "kelvara/mainform.hpp"

namespace kelvara::testing {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / (std::string("kelvara_") + info->test_suite_name() +
                                            "_" + info->name() + "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy_file(fs::path(KELVARA_DATA) / "dravelle.dat", dir_ / "dravelle.dat");
        w_ = std::make_unique<mainform::TMainForm>(ui_, dir_, std::vector<std::string>{});
    }
    void TearDown() override {
        w_.reset();
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path dir_;
    std::ostringstream out_;
    forms::BatchUiServices ui_{out_};
    std::unique_ptr<mainform::TMainForm> w_;
};

} // namespace kelvara::testing
