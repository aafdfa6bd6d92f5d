// Commands on several channels at once: delete, lock and unlock, move to another
// transponder, provider rename, and delete all channels of a satellite or of all.
#pragma once

#include "document/document.h"
#include "document/outcome.h"
#include "editing/channel_selection.h"

#include <span>
#include <string>

namespace teshhd {

// Deletes the selected rows (at most 1,000). From the main list the channels leave the
// channel table through the removal routine (channelCount lowered, favourite views written
// back and rebuilt); from a favourite view the rows leave only that view.
Outcome deleteChannels(Document& doc, const ChannelSelection& sel);

// Locks (minage 255) or unlocks (0) the channels of the selected rows (at most 1,000), then
// writes the favourite views back and rebuilds them.
Outcome lockChannels(Document& doc, const ChannelSelection& sel, bool lock);

// Moves channels to transponder slot `tp` of satellite slot `sat`: only channels of that
// satellite move (their satId stays); a note tells how many others stayed where they were.
// The favourite views are written back and rebuilt.
Outcome moveChannelsToTransponder(Document& doc, int sat, int tp, std::span<const int> channels);

// Gives every in-use channel whose provider equals `oldName` exactly the trimmed `newName`
// (at most 32 characters). An empty new name changes nothing. Windows-1252 texts.
Outcome renameProvider(Document& doc, const std::string& oldName, const std::string& newName);

// Deletes every channel of satellite choice `satChoice` (k+1 = slot k; 0 = every satellite
// in use) through the removal routine, writes the favourite views back and rebuilds them,
// and turns the view to the global list of all satellites. The report of the counts comes
// back as a note. A free satellite slot changes nothing and says so in a note.
Outcome deleteAllChannels(Document& doc, int satChoice);

} // namespace teshhd
