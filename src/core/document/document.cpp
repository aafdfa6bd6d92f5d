#include "document/document.h"

#include <optional>

namespace teshhd {

bool Document::undo() {
    if (depth_ > 0 || !history_.undo(state_)) return false;
    announce(DocumentChange::Undo);
    return true;
}

bool Document::redo() {
    if (depth_ > 0 || !history_.redo(state_)) return false;
    announce(DocumentChange::Redo);
    return true;
}

void Document::announce(DocumentChange change) {
    if (listener_) listener_(change);
}

EditScope::EditScope(Document& doc, std::string label, Kind kind) : doc_(doc) {
    if (doc_.depth_ == 0) {
        // A replacement keeps no snapshot: the history starts again anyway.
        if (kind != Reset) {
            if (!doc_.snapshot_)
                doc_.snapshot_ = std::make_unique<DocumentState>(doc_.state_);
            else
                *doc_.snapshot_ = doc_.state_;
        }
        doc_.label_ = std::move(label);
        doc_.kind_ = kind;
    }
    ++doc_.depth_;
}

EditScope::~EditScope() {
    if (--doc_.depth_ > 0) return;
    std::optional<DocumentChange> change;
    try {
        switch (Kind(doc_.kind_)) {
        case Step:
            if (doc_.history_.record(std::move(doc_.label_), *doc_.snapshot_, doc_.state_))
                change = DocumentChange::Step;
            break;
        case FixUp:
            doc_.history_.amend(*doc_.snapshot_, doc_.state_);
            break;
        case Reset:
            doc_.history_.reset();
            change = DocumentChange::Replaced;
            break;
        }
    } catch (...) {
        // Out of memory while recording: the steps no longer describe the state, so they go;
        // the document stays as it is and counts as changed.
        doc_.history_.reset();
        doc_.history_.forgetSavedPosition();
        change = DocumentChange::Step;
    }
    if (!change) return;
    try {
        doc_.announce(*change);
    } catch (...) {
        // A destructor cannot pass it on; the listener reports its own failures.
    }
}

} // namespace teshhd
