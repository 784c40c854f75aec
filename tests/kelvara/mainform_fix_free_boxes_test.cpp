// The boxes "Fix/free stresses, d0" through the worksheet's Save and Load: each box
// ticked alone is written at its own place of the file's first line (sig_xx, sig_yy,
// sig_zz, sig_yz, sig_xz, sig_xy, d0, subtract eps0) and comes back alone, so that two
// boxes exchanged (sig_yz and sig_xz, say) in the window or in the file fail here.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "kelvara/window_fixture.hpp"

using namespace kelvara;
using kelvara::mainform::TMainForm;

namespace {

class FixFreeBoxes : public kelvara::testing::WindowTest {};

TEST_F(FixFreeBoxes, EachBoxSurvivesSaveAndLoadAtItsPlace) {
    const struct Case {
        forms::CheckBox TMainForm::*box;
        const char* firstLine;
    } cases[] = {
        {&TMainForm::sig11box, "1 0 0 0 0 0 0 0 "}, {&TMainForm::sig22box, "0 1 0 0 0 0 0 0 "},
        {&TMainForm::sig33box, "0 0 1 0 0 0 0 0 "}, {&TMainForm::sig23box, "0 0 0 1 0 0 0 0 "},
        {&TMainForm::sig13box, "0 0 0 0 1 0 0 0 "}, {&TMainForm::sig12box, "0 0 0 0 0 1 0 0 "},
        {&TMainForm::d0box, "0 0 0 0 0 0 1 0 "},    {&TMainForm::eps0box, "0 0 0 0 0 0 0 1 "},
    };
    forms::CheckBox* all[] = {&w_->sig11box, &w_->sig22box, &w_->sig33box, &w_->sig23box,
                              &w_->sig13box, &w_->sig12box, &w_->d0box,    &w_->eps0box};
    const std::string file = (dir_ / "boxes.tsd").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstLine);
        forms::CheckBox& ticked = (*w_).*c.box;
        for (forms::CheckBox* box : all)
            box->SetChecked(box == &ticked);
        ui_.QueueFile({false, {file}, 0});
        w_->SaveGridDataBtn.UserClick();
        std::ifstream in(file);
        std::string line;
        ASSERT_TRUE(std::getline(in, line));
        EXPECT_EQ(line, c.firstLine);

        // The opposite ticks before loading: every box must take the file's state.
        for (forms::CheckBox* box : all)
            box->SetChecked(box != &ticked);
        ui_.QueueFile({false, {file}, 0});
        w_->LoadGridDataBtn.UserClick();
        for (forms::CheckBox* box : all)
            EXPECT_EQ(box->Checked(), box == &ticked) << box->Name();
    }
}

} // namespace
