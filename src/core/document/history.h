// The document's history: each command's change kept as the byte ranges it changed.
#pragma once

#include "database/database.h"
#include "database/rebuild.h"
#include "document/favourite_views.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace teshhd {

// Everything a command may change: the database, the favourite views and the rebuild state.
struct DocumentState {
    Database db;
    FavouriteViews favViews;
    ChannelTableState table;
};

class History {
  public:
    // A run of changed bytes of one section; its bytes before and after the change lie at
    // `at` in the step's `before` and `after`.
    struct Range {
        uint8_t section = 0; // 0 satellites, 1 transponders, 2 channels
        uint32_t offset = 0;
        uint32_t size = 0;
        uint32_t at = 0;
    };
    struct Step {
        std::string label;
        std::vector<Range> ranges;
        // The bytes of all ranges one after another: a change of the whole channel table
        // makes tens of thousands of ranges, which cost two allocations each otherwise.
        std::vector<uint8_t> before, after;
        // The favourite views before and after, kept only when they changed.
        std::unique_ptr<FavouriteViews> favBefore, favAfter;
        ChannelTableState tableBefore, tableAfter;
        size_t bytes() const; // memory the step holds
    };

    // Records the change from `before` to `now` as a step at the current position; the steps
    // that could be redone are dropped. No step (false) when nothing differs.
    bool record(std::string label, const DocumentState& before, const DocumentState& now);
    // Folds the change from `before` to `now` into the step at the current position, so that
    // it belongs to that point of the history: undoing the step undoes it too. At the start
    // of the history the change becomes part of the starting state. Redo steps are kept.
    void amend(const DocumentState& before, const DocumentState& now);

    bool canUndo() const { return position_ > 0; }
    bool canRedo() const { return position_ < steps_.size(); }
    const std::string& undoLabel() const; // empty when nothing can be undone
    const std::string& redoLabel() const;
    // Puts the state back to the previous step / forward to the next one; false when there is none.
    bool undo(DocumentState& state);
    bool redo(DocumentState& state);

    // No steps; the start is the saved position.
    void reset();
    void markSaved() { saved_ = position_; }
    // No position is the saved one any more (the state cannot be matched with the file).
    void forgetSavedPosition() { saved_.reset(); }
    // Whether the state is the one last saved (or loaded).
    bool atSavedPosition() const { return saved_ && *saved_ == position_; }

    size_t position() const { return position_; }
    size_t size() const { return steps_.size(); }
    const Step& step(size_t i) const { return steps_[i]; }
    size_t memoryBytes() const;

  private:
    static Step diff(std::string label, const DocumentState& before, const DocumentState& now);
    static void apply(const Step& s, DocumentState& state, bool forward);

    std::vector<Step> steps_;
    size_t position_ = 0;
    std::optional<size_t> saved_ = 0; // none when the saved position was dropped
};

} // namespace teshhd
