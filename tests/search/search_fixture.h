// SPDX-License-Identifier: MIT
#pragma once
// The main window with helpers that run a search as the user does: type the text, click the categories,
// press OK, and read what the results dialog lists.
#include <QListView>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/listbox.h"
#include "tests/support/main_window_fixture.h"

class SearchTest : public MainWindowTest {
protected:
    using Entries = std::vector<std::string>;

    // Clicks entry `row` of a list box with the mouse (in a multiple-selection list: toggles it).
    static void ClickEntry(TListBox& list, int row) {
        auto* view = qobject_cast<QListView*>(list.GetWidget());
        ASSERT_NE(view, nullptr);
        const QModelIndex index = view->model()->index(row, 0);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }

    // The search dialog: `text` typed, the categories at `clicks` clicked in that order, then OK.
    void ExpectSearchDialog(const std::string& text, const std::vector<int>& clicks) {
        script.ExpectDialog("SEARCH_D", [text, clicks](TDialog& d) {
            TestScript::Type(d, IDC_SEARCH_TEXT, text.c_str());
            for (int row : clicks) ClickEntry(*d.GetListBox(IDC_SEARCH_CATEGORIES), row);
            TestScript::Click(d, IDOK);
        });
    }

    // The results dialog: its entries are recorded, `more` runs on it, then OK closes it.
    std::shared_ptr<Entries> ExpectResults(std::function<void(TDialog&)> more = {}) {
        auto entries = std::make_shared<Entries>();
        script.ExpectDialog("SEARCHRES_D", [entries, more](TDialog& d) {
            *entries = MainWindowTest::Entries(*d.GetListBox(IDC_RESULTS_LIST));
            if (more) more(d);
            TestScript::Click(d, IDOK);
        });
        return entries;
    }

    // Runs a whole search whose results dialog opens; returns its entries.
    Entries Search(int command, const std::string& text, const std::vector<int>& clicks) {
        ExpectSearchDialog(text, clicks);
        auto entries = ExpectResults();
        Command(command);
        EXPECT_EQ(script.Pending(), 0u) << text;
        script.VerifyDone();
        return *entries;
    }
};
