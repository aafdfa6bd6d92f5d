// The open document: the database with everything the editor keeps beside it.
#pragma once

#include "database/container.h"
#include "database/rebuild.h"
#include "editing/favourites.h"
#include "views/multi_choice.h"

#include <QString>

namespace teshhd {

// Channel pages above the main list.
enum class ChannelPage { All = 0, Tv = 1, Radio = 2 };

// What the main list shows: mode, pickers, page, quick search and number format.
struct ViewState {
    int displayMode = 100;
    int satChoice = 0; // 0 = all satellites, k+1 = slot k
    int tpChoice = 0;  // a transponder slot of the chosen satellite
    ChannelPage page = ChannelPage::All;
    std::string searchText; // Windows-1252, upper case as the search box forces it
    int searchRule = 0;     // 0 whole words, 1 related words, 2 exclude
    bool decimal = false;
};

class Document {
  public:
    Database db;
    HeaderInfo header;
    ChannelTableState table;
    FavouriteViews favViews;
    ViewState view;
    MultiChoice multiChoice; // the multi-choice filter as last confirmed

    bool loaded = false;     // a container is open
    bool isNew = false;      // opened from a template ("File (new):  ")
    QString filePath;        // the file opened or last saved
    std::string modelText;   // "(Model: %s)"
    bool modified = false;   // changed since the last open or save

    // Every command that changes the database runs between beginEdit and commitEdit.
    void beginEdit() { ++editDepth_; }
    void commitEdit() {
        if (editDepth_ > 0 && --editDepth_ == 0) modified = true;
    }

  private:
    int editDepth_ = 0;
};

// RAII form of the edit bracket.
class EditScope {
  public:
    explicit EditScope(Document& d) : d_(d) { d_.beginEdit(); }
    ~EditScope() { d_.commitEdit(); }
    EditScope(const EditScope&) = delete;
    EditScope& operator=(const EditScope&) = delete;

  private:
    Document& d_;
};

} // namespace teshhd
