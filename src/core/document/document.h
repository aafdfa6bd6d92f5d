// The open document: the database with everything the editor keeps beside it, its history,
// and the edit scope, the one way to change it.
#pragma once

#include "database/container.h"
#include "database/rebuild.h"
#include "document/favourite_views.h"
#include "document/history.h"
#include "views/multi_choice.h"
#include "views/view_state.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

namespace teshhd {

class EditScope;

// A change of the document's content, as its listener hears of it. Fix-ups (names given to
// unnamed channels, favourite views written back, the save's normalising) are not announced:
// they move nothing and keep every slot's meaning.
enum class DocumentChange {
    Replaced, // opened or new: nothing held of the document before is valid
    Step,     // a command changed it (one step of the history)
    Undo,
    Redo,
};

class Document {
  public:
    // Read access; writing goes through an EditScope.
    const Database& db() const { return state_.db; }
    const FavouriteViews& favViews() const { return state_.favViews; }
    const ChannelTableState& table() const { return state_.table; }

    ViewState view;
    MultiChoice multiChoice; // the multi-choice filter as last confirmed

    // What the document knows of its file; only the file commands (open, new, save) write it.
    const HeaderInfo& header() const { return file_.header; }
    bool loaded() const { return file_.loaded; }   // a container is open
    bool isNew() const { return file_.isNew; }     // opened from a template ("File (new):  ")
    const QString& filePath() const { return file_.path; } // the file opened or last saved
    const std::string& modelText() const { return file_.modelText; } // "(Model: %s)"
    // Files this document has already kept a backup of (a backup is made once per opened file).
    const QStringList& backedUp() const { return file_.backedUp; }

    // Changed since the last open or save: the history stands away from the saved position.
    bool modified() const { return !history_.atSavedPosition(); }
    const History& history() const { return history_; }
    // Undo and redo one step; false when there is none or an edit scope is open.
    bool undo();
    bool redo();
    // The current state is the saved one (after a save).
    void markSaved() { history_.markSaved(); }
    bool editing() const { return depth_ > 0; }

    // Hears every announced change, after its edit scope closed (it may read the document and
    // open scopes of its own). One listener: the window's command runner.
    using Listener = std::function<void(DocumentChange)>;
    void setListener(Listener listener) { listener_ = std::move(listener); }

  private:
    friend class DocumentFile;
    void announce(DocumentChange change);

    friend class EditScope;
    struct File {
        HeaderInfo header;
        bool loaded = false;
        bool isNew = false;
        QString path;
        std::string modelText;
        QStringList backedUp;
    };
    File file_;
    DocumentState state_;
    History history_;
    // The open edit scopes; the outermost one's snapshot and label.
    int depth_ = 0;
    std::unique_ptr<DocumentState> snapshot_; // kept between scopes: copies reuse its buffers
    std::string label_;
    int kind_ = 0;
    Listener listener_;
};

// Opens a change of the document. Scopes nest: an inner scope joins the outermost one, which
// records everything changed inside it as one step of the history when it closes (also when
// it closes because an exception passes through; what was written stays and can be undone).
class EditScope {
  public:
    enum Kind {
        Step,  // an undoable step named `label`; a scope that changes nothing makes none
        FixUp, // part of the current point of the history (the save's normalising, the names
               // a list gives to unnamed channels); modified state and redo steps stay
        Reset, // replaces the document (open, new file): the history starts again, unmodified
    };
    EditScope(Document& doc, std::string label, Kind kind = Step);
    ~EditScope();
    EditScope(const EditScope&) = delete;
    EditScope& operator=(const EditScope&) = delete;

    Database& db() { return doc_.state_.db; }
    FavouriteViews& favViews() { return doc_.state_.favViews; }
    ChannelTableState& table() { return doc_.state_.table; }
    Document& doc() { return doc_; }

  private:
    Document& doc_;
};

} // namespace teshhd
