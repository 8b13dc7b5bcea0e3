// The dialog components: the request each builds from its fields, FileName kept across uses and
// on cancel, the extension a bare name gets from its filter, the filter conversion, and real Qt
// save dialogs answered by typing.
#include "vcl/dialogs.h"

#include "tests/support/vcltest.h"
#include "tests/vcl/dialogtyper.h"
#include "vcl/printers.h"
#include "vcl/qtbridge.h"
#include "vcl/seam.h"
#include "vcl/sysutils.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(FileDialogs, ExecuteSendsTheFieldsAndStoresTheChoice) {
    vcl::TestSeam& s = vcltest::seam();
    TOpenDialog dialog(nullptr);
    dialog.Title = "Open project";
    dialog.Filter = "\"cad Files\"|*.cad";
    dialog.FilterIndex = 1;
    dialog.DefaultExt = "cad";
    dialog.InitialDir = "/data";
    dialog.FileName = "old.cad";
    dialog.Options << ofFileMustExist;
    // The answer has to be queued before Execute(), which asks for it and returns in one call.
    s.QueueFile("/data/new.cad");
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, "/data/new.cad");

    ASSERT_EQ(s.fileDialogs.size(), 1u);
    // The request is a record of the fields as they were when the dialog opened, so it still holds
    // old.cad although FileName has already moved on to the answer.
    const vcl::FileDialogRequest& r = s.fileDialogs[0];
    EXPECT_FALSE(r.save);
    EXPECT_EQ(r.title, "Open project");
    EXPECT_EQ(r.filter, "\"cad Files\"|*.cad");
    EXPECT_EQ(r.filterIndex, 1);
    EXPECT_EQ(r.defaultExt, "cad");
    EXPECT_EQ(r.initialDir, "/data");
    EXPECT_EQ(r.fileName, "old.cad");
    EXPECT_TRUE(r.mustExist);
}

TEST(FileDialogs, CancelKeepsTheNameAndTheNextUseOffersIt) {
    vcl::TestSeam& s = vcltest::seam();
    TSaveDialog dialog(nullptr);
    dialog.DefaultExt = "cad";
    dialog.Options << ofFileMustExist << ofOverwritePrompt; // neither asks anything on save
    // Three uses of one dialog: a bare name, a cancel and a name with its own extension. The first
    // becomes /p/drawing.cad, the cancel returns false and leaves that name alone, and the third
    // is stored as typed.
    s.QueueFile("/p/drawing");                              // typed without an extension
    s.QueueFileCancel();
    s.QueueFile("/p/drawing.dxf");

    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, "/p/drawing.cad");
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, "/p/drawing.cad");
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, "/p/drawing.dxf");

    ASSERT_EQ(s.fileDialogs.size(), 3u);
    EXPECT_TRUE(s.fileDialogs[0].save);
    // ofFileMustExist was set, yet the request does not carry it, because a save dialog must be
    // able to name a new file.
    EXPECT_FALSE(s.fileDialogs[0].mustExist);
    // The name offered the second time already has the appended extension: what is remembered is
    // the finished name, not the text that was typed. After the cancel the third request offers it
    // again.
    EXPECT_EQ(s.fileDialogs[1].fileName, "/p/drawing.cad");
    EXPECT_EQ(s.fileDialogs[2].fileName, "/p/drawing.cad");
}

TEST(PrintDialogs, AnswerThroughTheSeamIntoThePrinterAndAreFreedByTheirOwner) {
    vcl::TestSeam& s = vcltest::seam();
    TComponent owner(nullptr);
    auto* print = new TPrintDialog(&owner);
    auto* setup = new TPrinterSetupDialog(&owner);
    // Printer() is shared by the whole program, so its settings are saved here and put back on the
    // last line. The checks in between are EXPECTs, which do not return early and so cannot skip
    // that.
    const vcl::PrinterSettings before = Printer()->Settings();
    vcl::PrinterSettings letter;
    letter.paperWidth = 612.0;
    letter.paperHeight = 792.0;
    letter.marginLeft = letter.marginRight = 18.0;
    vcl::PrinterSettings toFile = letter;
    toFile.target = vcl::PrinterSettings::Target::PdfFile;
    toFile.fileName = "/tmp/out.pdf";

    s.QueuePrintCancel();
    s.QueuePrintCancel();
    EXPECT_FALSE(setup->Execute());
    EXPECT_FALSE(print->Execute());
    EXPECT_EQ(Printer()->PageWidth(), 4958) << "a cancel leaves the printer as it was (A4)";
    EXPECT_EQ(Printer()->Settings().target, before.target);

    s.QueuePrint(letter);
    EXPECT_TRUE(setup->Execute());
    // The sizes are in points, 72 to the inch. The width is 612 - 18 - 18 = 576 points, or 8
    // inches, which makes 4800 pixels at 600 per inch; the height is 792 / 72 = 11 inches, or 6600
    // pixels.
    EXPECT_EQ(Printer()->PageWidth(), 4800);
    EXPECT_EQ(Printer()->PageHeight(), 6600);
    s.QueuePrint(toFile);
    EXPECT_TRUE(print->Execute());
    EXPECT_EQ(Printer()->Settings().target, vcl::PrinterSettings::Target::PdfFile);
    EXPECT_EQ(Printer()->Settings().fileName, "/tmp/out.pdf");
    // Cancelled dialogs count as well: two dialogs, each run twice.
    EXPECT_EQ(s.printDialogs, 4);
    Printer()->SetSettings(before);
}

TEST(DialogHelpers, FilterBecomesQtNameFilters) {
    struct Case {
        const char* filter;
        std::vector<std::string> qt;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"\"cad Files\"|*.cad", {"\"cad Files\" (*.cad)"}},
        {"Drawings|*.cad;*.dxf|All files|*.*", {"Drawings (*.cad *.dxf)", "All files (*.*)"}},
        {"G-code|*.nc; *.tap", {"G-code (*.nc *.tap)"}},
        {"Text|", {"Text (*)"}},
        {"Lonely", {"Lonely (*)"}},
    };
    // The filter is read as pairs of name and patterns split at the bar. Semicolons between
    // patterns become single spaces, as in "*.nc; *.tap" giving (*.nc *.tap), and a name with an
    // empty or absent pattern gets a plain star, so that it still yields a usable Qt filter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(vcl::detail::qtNameFilters(c.filter), c.qt);
    }
}

TEST(DialogHelpers, DefaultExtensionOnlyForNamesWithoutOne) {
    struct Case {
        const char* path;
        const char* ext;
        const char* out;
    };
    const std::vector<Case> cases = {
        {"/p/drawing", "cad", "/p/drawing.cad"},
        {"/p/drawing", ".cad", "/p/drawing.cad"},
        {"/p/drawing.dxf", "cad", "/p/drawing.dxf"},
        {"/p.d/drawing", "cad", "/p.d/drawing.cad"}, // a dot in the folder is no extension
        {"/p/.hidden", "cad", "/p/.hidden.cad"},
        {"/p/drawing", "", "/p/drawing"},
        {"/p/", "cad", "/p/"},
        {"drawing", "nc", "drawing.nc"},
    };
    // What counts is a dot inside the last path component that is not its first character, so
    // .hidden has no extension and gets one. The extension may be given with or without its dot,
    // and a path ending in a slash has no name to extend.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " + " + c.ext);
        EXPECT_EQ(vcl::detail::withDefaultExt(c.path, c.ext), c.out);
    }
}

TEST(DialogHelpers, ABareNameGetsTheExtensionItsFilterNames) {
    struct Case {
        const char* filter;
        int index;
        const char* defaultext;
        const char* appended;
    };
    const std::vector<Case> cases = {
        {"\"rs Files\"|*.rs", 1, "txt", "rs"},
        {"\"cad Files\"|*.cad", 1, "txt", "cad"},
        {"\"txt Files\"|*.txt", 1, "txt", "txt"},
        {"\"rs Files\"|*.rs", 1, "", ""},         // no DefaultExt: names stay as typed
        {"G-code|*.nc|All|*.*", 2, "txt", "txt"}, // a wildcard names no extension
        {"G-code|*.nc|All|*.*", 1, "txt", "nc"},
        {"G-code|*.nc|All|*.*", 7, "txt", "nc"}, // outside the entries: the first
        {"G-code|*.nc|All|*.*", 0, "txt", "nc"},
        {"Drawings|*.cad;*.dxf", 1, "cad", "cad"}, // two patterns: DefaultExt
        {"Backups|*.cad.bak", 1, "txt", "txt"},    // not one plain extension
        {"Any|*.n?", 1, "txt", "txt"},
        {"Lonely", 1, "txt", "txt"},
        {"", 1, "dxf", "dxf"},
        {"Blanks| *.rs ", 1, "txt", "rs"},
    };
    // An empty DefaultExt switches appending off altogether. Otherwise the one-based index picks
    // an entry, and an index outside the list picks the first: 7 of two entries gives *.nc and so
    // "nc". An entry with exactly one plain pattern supplies its extension; with anything else,
    // such as *.* or two patterns, DefaultExt is used.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " #" + std::to_string(c.index));
        EXPECT_EQ(vcl::detail::appendedExtension(c.filter, c.index, c.defaultext), c.appended);
    }
}

TEST(FileDialogs, TheTestSeamAppendsTheFiltersExtension) {
    vcl::TestSeam& s = vcltest::seam();
    TSaveDialog dialog(nullptr);
    dialog.Filter = "\"nc Files\"|*.nc";
    dialog.DefaultExt = "txt";
    // FilterIndex is left at its default, which has to select the first entry for job to become
    // job.nc. The second name keeps .txt although the filter says *.nc, because it was typed with
    // an extension.
    s.QueueFile("/p/job");
    s.QueueFile("/p/b.txt");
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, "/p/job.nc");
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, "/p/b.txt");
    EXPECT_EQ(s.fileDialogs[0].defaultExt, "txt"); // the request carries what the program set
}

// The Qt seam for one test: the real dialogs; the test seam again afterwards.
struct QtSeamInForce {
    QtSeamInForce() { vcl::SetSeam(nullptr); }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT.
    // Otherwise later tests would open real dialogs and wait for a user.
    ~QtSeamInForce() { vcl::SetSeam(&vcltest::seam()); }
};

// A name typed without an extension in a real dialog gets the one its filter names, whatever the
// program's DefaultExt; a name typed with one keeps it; a filter naming no extension leaves
// DefaultExt to be appended.
TEST(QtFileDialog, ATypedNameTakesTheExtensionOfTheChosenFilter) {
    // The guard needs a name: an unnamed temporary would be destroyed at the end of this statement
    // and put the test seam back before the dialog runs.
    const QtSeamInForce realDialogs;
    const std::string dir = vcltest::tempDir();
    TSaveDialog dialog(nullptr);
    dialog.Title = "Save to rs Format";
    dialog.Filter = "\"rs Files\"|*.rs|All|*.*";
    dialog.DefaultExt = "txt";
    dialog.InitialDir = dir;

    // The typer has to exist before Execute(), which blocks until the dialog is answered. The
    // third entry also picks the second filter; the fourth picks none and still ends in .rs, so
    // the filter chosen in one use is not carried into the next.
    vcltest::DialogTyper typer({{"job"}, {"a.txt"}, {"loose", "All (*.*)"}, {"again"}});
    std::vector<std::string> chosen;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(dialog.Execute()) << "dialog " << i;
        chosen.push_back(dialog.FileName);
    }
    EXPECT_EQ(chosen, (std::vector<std::string>{dir + "/job.rs", dir + "/a.txt", dir + "/loose.txt",
                                                dir + "/again.rs"}));
    EXPECT_TRUE(typer.boxes.empty());
    EXPECT_EQ(typer.titles, std::vector<std::string>(4, "Save to rs Format"));
}

// A real Qt save dialog: title, filter, the remembered name, the default extension and no
// overwrite question of its own.
TEST(QtFileDialog, SaveDialogShowsTheRequestAndAsksNoOverwriteQuestion) {
    const QtSeamInForce realDialogs;
    const std::string dir = vcltest::tempDir();
    // The temporary stream creates the file and closes it at the end of this statement. The file
    // must exist so that the second answer is a name for which an overwrite question could arise.
    std::ofstream(dir + "/existing.cad") << "x";

    TSaveDialog dialog(nullptr);
    dialog.Title = "Save project";
    dialog.Filter = "\"cad Files\"|*.cad|All|*.*";
    dialog.DefaultExt = "cad";
    dialog.InitialDir = dir;
    dialog.FileName = "first";

    struct Seen {
        std::string title;
        std::vector<std::string> filters;
        std::string selectedFilter;
        bool noOverwriteQuestion = false;
        bool saveMode = false;
        std::string offered; // the name the dialog offers when it opens
        bool questionShown = false;
    } seen;
    const QStringList answers = {"drawing", vcl::qs(dir + "/existing.cad")};
    int round = 0;
    int polls = 0;
    // A question opened by accept() runs inside the driver's slot, where the driver cannot fire
    // again: a second timer answers it.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen.questionShown = true;
            box->reject();
        }
    });
    watcher.start(10);
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Gives up after 3000 polls of 10 ms, about half a minute. Rejecting the dialog makes
        // Execute() return false, so the ASSERT fails instead of the test hanging.
        if (++polls > 3000) {
            driver.stop();
            if (fd != nullptr) {
                fd->reject();
            }
            return;
        }
        // The timer also fires before the dialog is on screen and between the two uses, when there
        // is nothing to answer yet.
        if (fd == nullptr || !fd->isVisible()) {
            return;
        }
        if (round == 0) {
            seen.title = vcl::ss(fd->windowTitle());
            for (const QString& f : fd->nameFilters()) {
                seen.filters.push_back(vcl::ss(f));
            }
            seen.selectedFilter = vcl::ss(fd->selectedNameFilter());
            seen.noOverwriteQuestion = fd->testOption(QFileDialog::DontConfirmOverwrite);
            seen.saveMode = fd->acceptMode() == QFileDialog::AcceptSave;
        }
        if (round >= answers.size()) { // a dialog more than expected
            fd->reject();
            return;
        }
        // value(0) gives an empty string when nothing is selected, where indexing the empty list
        // would be invalid.
        seen.offered = vcl::ss(fd->selectedFiles().value(0));
        fd->selectFile(answers.value(round++));
        // QFileDialog declares accept() protected, while it is a public slot in QDialog. The call
        // through the base pointer is virtual and so still runs the file dialog's own version.
        static_cast<QDialog*>(fd)->accept(); // as the Save button does
    });
    driver.start(10);

    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, dir + "/drawing.cad");
    // The program set FileName to the bare "first", and the dialog already offers it with the
    // extension. The second use offers the name stored by the first one, drawing.cad.
    EXPECT_EQ(seen.offered, dir + "/first.cad");
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, dir + "/existing.cad");
    EXPECT_EQ(seen.offered, dir + "/drawing.cad");
    driver.stop();
    watcher.stop();

    EXPECT_EQ(seen.title, "Save project");
    EXPECT_EQ(seen.filters, (std::vector<std::string>{"\"cad Files\" (*.cad)", "All (*.*)"}));
    EXPECT_EQ(seen.selectedFilter, "\"cad Files\" (*.cad)");
    EXPECT_TRUE(seen.noOverwriteQuestion);
    EXPECT_TRUE(seen.saveMode);
    // Complements the option check above: the existing file was accepted and no message box was
    // seen while it happened.
    EXPECT_FALSE(seen.questionShown);
}

} // namespace
