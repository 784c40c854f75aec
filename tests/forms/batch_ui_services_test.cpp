/*
 * Tests the non-interactive UI services, which answer file choosers and questions from queues and
 * write each dialog as one line to an output stream. Every test gets a fresh temporary folder that
 * holds one existing worksheet file. Each test queues answers or files, calls the chooser or the
 * clipboard, and compares the results with the text written to out.
 */
#include "forms/batch_ui_services.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_folder.hpp"

namespace kelvara::forms {
namespace {

namespace fs = std::filesystem;

class BatchUiServicesTest : public ::testing::Test {
protected:
    // The file must really exist so that a save request naming it meets an existing path and
    // raises the replace question.
    void SetUp() override {
        existing = (folder / "old.tsd").string();
        std::ofstream(existing) << "kept\n";
    }
    // OverwritePrompt is what makes an existing file raise the question; without it, the first
    // test would see no question at all.
    FileChooserRequest SaveRequest() const {
        FileChooserRequest r;
        r.Save = true;
        r.Title = "Save worksheet as ..";
        r.Filters = {{"worksheet data", "*.tsd"}};
        r.OverwritePrompt = true;
        return r;
    }

    std::ostringstream out;
    BatchUiServices ui{out};
    kelvara::testing::TempFolder temp_{"forms_batch"};
    const fs::path folder = temp_.Path();
    std::string existing;
};

TEST_F(BatchUiServicesTest, ReplacingAFileIsAQuestionWhoseDefaultIsNo) {
    // No answer is queued here, so the question takes its default of no and the chooser reports
    // cancel.
    ui.QueueFile({false, {existing}, 0});
    EXPECT_FALSE(ui.ChooseFile(SaveRequest()).Accepted);
    ui.QueueAnswer(Answer::Yes);
    ui.QueueFile({false, {existing}, 0});
    FileChooserResult chosen = ui.ChooseFile(SaveRequest());
    EXPECT_TRUE(chosen.Accepted);
    EXPECT_EQ(chosen.Files, std::vector<std::string>{existing});
    EXPECT_EQ(out.str(), "question: " + existing +
                             " already exists. Do you want to replace it? -> no\n"
                             "chooser: Save worksheet as .. -> cancel\n"
                             "question: " +
                             existing +
                             " already exists. Do you want to replace it? -> yes\n"
                             "chooser: Save worksheet as .. -> " +
                             existing + "\n");
    // new.tsd is never created, so the overwrite check asks nothing; PendingAnswers of zero shows
    // that the second call used up the queued yes.
    std::string newFile = (folder / "new.tsd").string();
    ui.QueueFile({false, {newFile}, 0});
    EXPECT_TRUE(ui.ChooseFile(SaveRequest()).Accepted) << "a new file is no question";
    EXPECT_EQ(ui.PendingAnswers(), 0u);
}

TEST_F(BatchUiServicesTest, AnOpenChooserForExistingFilesRefusesAMissingOne) {
    FileChooserRequest open;
    open.MustExist = true;
    open.Filters = {{"popla ODF", "*.*"}, {"Worksheet data", "*.tsd"}};
    // FilterIndex 2 picks the second filter; the queued file carries index 0, which leaves that
    // choice as it was.
    open.FilterIndex = 2;
    ui.QueueFile({false, {existing}, 0});
    FileChooserResult chosen = ui.ChooseFile(open);
    EXPECT_TRUE(chosen.Accepted);
    EXPECT_EQ(chosen.FilterIndex, 2) << "the chooser's own kind stays when none is queued";
    // With MustExist set, a missing file aborts the run with UiAbort instead of returning a
    // cancelled result.
    ui.QueueFile({false, {(folder / "missing.tsd").string()}, 1});
    EXPECT_THROW(ui.ChooseFile(open), UiAbort);
}

TEST_F(BatchUiServicesTest, TheClipboardHoldsTextOrAPicture) {
    ui.SetClipboardText("1\t2\n");
    EXPECT_EQ(ui.ClipboardText(), "1\t2\n");
    // A picture sets both the SVG text and the PNG bytes, and it clears the plain text.
    ui.SetClipboardPicture("<svg/>", {0x89, 'P', 'N', 'G'});
    EXPECT_EQ(ui.ClipboardText(), "") << "a picture replaces the text";
    EXPECT_EQ(ui.ClipboardSvg(), "<svg/>");
    EXPECT_EQ(ui.ClipboardPng().size(), 4u);
    ui.Repaint();
    EXPECT_EQ(ui.RepaintCount(), 1);
    EXPECT_EQ(out.str(), "") << "neither clipboard nor repaint writes anything";
}

} // namespace
} // namespace kelvara::forms
