// A small window with one control of every kind; its handlers write what they
// saw into Log, and some of them ask questions or open choosers.
#pragma once

#include <string>
#include <vector>

#include "forms/forms.hpp"

namespace kelvara::forms::testing {

class TestForm : public Form {
public:
    // The settings below run before any handler is assigned, so selecting items, checking Kroener
    // or filling Grid here records nothing, and Log starts empty.
    explicit TestForm(UiServices& ui) : Form(ui) {
        Pages.SetActivePageIndex(0);
        Kind.SetItems({"isotropic", "cubic", "hexagonal"});
        // Index 1 selects "cubic"; Model's index 2 at the next call selects "Hill".
        Kind.SetItemIndex(1);
        Compound.SetItems({"iron", "nickel"});
        Model.SetItems({"Reuss", "Voigt", "Hill"});
        Model.SetItemIndex(2);
        Kroener.SetChecked(true);
        // Labels four cells of row 0, the same row index the select and edit handlers report as r,
        // across the 4-by-4 Grid.
        Grid.SetCells(0, 0, "#");
        Grid.SetCells(1, 0, "a");
        Grid.SetCells(2, 0, "b");
        Grid.SetCells(3, 0, "c");
        // Three panels; CalcBtn later writes to panel 1, the second 350-wide one.
        Status.SetPanelWidths({350, 350, 150});
        Hidden.SetVisible(false);
        Disabled.SetEnabled(false);
        // Filters are given as name|pattern| pairs; OpenBtn's handler reports which one was chosen
        // through FilterIndex.
        OpenDialog.SetFilter("popla ODF|*.*|Worksheet data|*.tsd|");
        SaveDialog.SetFilter("Worksheet data|*.tsd|");
        SaveDialog.OverwritePrompt = true;

        Edit.OnChange = [this] { Log.push_back("Edit.change " + Edit.Text()); };
        Edit.OnExit = [this] { Log.push_back("Edit.exit " + Edit.Text()); };
        // The key is logged as its integer code, with " ctrl" appended only when Ctrl is held,
        // e.g. "Edit.keydown 13 ctrl"; the stroke is taken by reference but only read.
        Edit.OnKeyDown = [this](KeyStroke& k) {
            Log.push_back("Edit.keydown " + std::to_string(static_cast<int>(k.key)) +
                          (k.Ctrl ? " ctrl" : ""));
        };
        Edit.OnKeyPress = [this](char& c) {
            Log.push_back("Edit.keypress " + std::to_string(static_cast<int>(c)));
        };
        Kind.OnClick = [this] { Log.push_back("Kind.click " + std::to_string(Kind.ItemIndex())); };
        Kind.OnChange = [this] { Log.push_back("Kind.change " + Kind.Text()); };
        // Both index and text are logged, so a test can tell picking an item from typing into the
        // editable list.
        Compound.OnChange = [this] {
            Log.push_back("Compound.change " + std::to_string(Compound.ItemIndex()) + " " +
                          Compound.Text());
        };
        // Only the number of lines is logged, not their content.
        Notes.OnChange = [this] {
            Log.push_back("Notes.change " + std::to_string(Notes.Lines().size()));
        };
        UseOdf.OnClick = [this] {
            Log.push_back(std::string("UseOdf.click ") + UseOdf.ScriptText());
        };
        Model.OnClick = [this] {
            Log.push_back("Model.click " + std::to_string(Model.ItemIndex()));
        };
        Reuss.OnClick = [this] { Log.push_back("Reuss.click"); };
        Kroener.OnClick = [this] { Log.push_back("Kroener.click"); };
        Pages.OnChange = [this] {
            Log.push_back("Pages.change " + std::to_string(Pages.ActivePageIndex()));
        };
        // The bool& parameter is ignored and left as the caller passed it.
        Grid.OnSelectCell = [this](int c, int r, bool&) {
            Log.push_back("Grid.select " + std::to_string(c) + "," + std::to_string(r));
        };
        Grid.OnMouseDown = [this](const MouseEvent& m) {
            Log.push_back("Grid.mousedown " + std::to_string(m.Col) + "," + std::to_string(m.Row));
        };
        Grid.OnSetEditText = [this](int c, int r, const std::string& t) {
            Log.push_back("Grid.edit " + std::to_string(c) + "," + std::to_string(r) + " " + t);
        };
        Grid.OnKeyDown = [this](KeyStroke& k) {
            Log.push_back("Grid.keydown " + std::to_string(static_cast<int>(k.key)) +
                          (k.Ctrl ? " ctrl" : ""));
        };
        Grid.OnKeyPress = [this](char& c) {
            Log.push_back("Grid.keypress " + std::to_string(static_cast<int>(c)));
        };
        // Besides logging, writes "done" into status panel 1 and copies Edit's text with "!"
        // appended into Out, so Edit "3" gives Out "3!".
        CalcBtn.OnClick = [this] {
            Log.push_back("CalcBtn.click");
            Status.SetPanelText(1, "done");
            Out.SetText(Edit.Text() + "!");
        };
        // The question goes through Ui(), the services given to the constructor, so the answer
        // logged comes from whatever UiServices the test supplied.
        AskBtn.OnClick = [this] {
            Answer a = Ui().AskYesNo("Continue?");
            Log.push_back(std::string("AskBtn ") + AnswerWord(a));
        };
        AskAllBtn.OnClick = [this] {
            Answer a = Ui().AskYesNoNoToAll("Exit now?");
            Log.push_back(std::string("AskAllBtn ") + AnswerWord(a));
        };
        OkCancelBtn.OnClick = [this] {
            Answer a = Ui().AskOkCancel(MessageKind::Information, "Ready?");
            Log.push_back(std::string("OkCancelBtn ") + AnswerWord(a));
        };
        // Logs nothing; the message is seen only through the services.
        InformBtn.OnClick = [this] { Ui().Inform("ODF NOT read. Check file and type!"); };
        // A chosen file logs count, name and filter index, e.g. "open 1 x.tsd kind 2"; a cancelled
        // dialog logs "open cancelled".
        OpenBtn.OnClick = [this] {
            if (OpenDialog.Execute())
                Log.push_back("open " + std::to_string(OpenDialog.Files.size()) + " " +
                              OpenDialog.FileName + " kind " +
                              std::to_string(OpenDialog.FilterIndex));
            else
                Log.push_back("open cancelled");
        };
        SaveBtn.OnClick = [this] {
            if (SaveDialog.Execute())
                Log.push_back("save " + SaveDialog.FileName);
            else
                Log.push_back("save cancelled");
        };
        // Throws std::runtime_error out of the handler without logging anything first.
        ThrowBtn.OnClick = [] { throw std::runtime_error("I/O error 103"); };
        CopyItem.OnClick = [this] { Log.push_back("CopyItem.click"); };
    }

    // Grows by one entry per handler call, in the order the events arrive.
    std::vector<std::string> Log;

    // Members are built in declaration order, so each parent (Pages, Models, Hidden, GridMenu)
    // exists before the controls that name it, and all exist before the constructor body wires
    // handlers to them.
    PageControl Pages{*this, "Pages"};
    TabSheet FirstTab{Pages, "FirstTab", "Isotropic"};
    TabSheet SecondTab{Pages, "SecondTab", "Settings"};
    Label EditLabel{FirstTab, "EditLabel", "Value"};
    TextField Edit{FirstTab, "Edit"};
    TextField Out{FirstTab, "Out"};
    DropDownList Kind{FirstTab, "Kind"};
    EditableList Compound{FirstTab, "Compound"};
    Memo Notes{FirstTab, "Notes"};
    CheckBox UseOdf{SecondTab, "UseOdf", "Use ODF for calculations"};
    RadioGroup Model{SecondTab, "Model"};
    // Holds its own radio buttons, separate from the Model radio group above.
    GroupBox Models{SecondTab, "Models", "Model"};
    RadioButton Reuss{Models, "Reuss", "Reuss"};
    RadioButton Kroener{Models, "Kroener", "Kroener"};
    Button CalcBtn{FirstTab, "CalcBtn", "Calc DEC"};
    Button AskBtn{*this, "AskBtn", "Ask"};
    Button AskAllBtn{*this, "AskAllBtn", "Ask all"};
    Button OkCancelBtn{*this, "OkCancelBtn", "Ok/Cancel"};
    Button InformBtn{*this, "InformBtn", "Inform"};
    Button OpenBtn{*this, "OpenBtn", "Open"};
    Button SaveBtn{*this, "SaveBtn", "Save"};
    Button ThrowBtn{*this, "ThrowBtn", "Throw"};
    TextGrid Grid{*this, "Grid", 4, 4};
    StatusBar Status{*this, "Status"};
    GroupBox Hidden{*this, "Hidden", "Special Functions"};
    // Sits inside Hidden, which the constructor makes invisible.
    Button HiddenBtn{Hidden, "HiddenBtn", "Hidden"};
    Button Disabled{*this, "Disabled", "Disabled"};
    PopupMenu GridMenu{*this, "GridMenu"};
    MenuItem CopyItem{GridMenu, "CopyItem", "Copy"};
    // Open and Save dialogs differ only by Kind here; SaveDialog also gets an overwrite prompt in
    // the constructor.
    FileDialog OpenDialog{*this, FileDialog::Kind::Open};
    FileDialog SaveDialog{*this, FileDialog::Kind::Save};
};

} // namespace kelvara::forms::testing
