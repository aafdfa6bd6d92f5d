// Putting the open database back in a reference's order, with its favourite lists, names and
// locks: one undoable step.
#pragma once

#include "document/document.h"
#include "document/outcome.h"
#include "reference/reference.h"
#include "reference/reference_pairing.h"

#include <vector>

namespace teshhd {

// What the application takes from the reference.
struct ReferenceOptions {
    bool order = true;      // the channel table in the reference's order
    bool favourites = true; // the ten favourite lists and their titles
    bool names = false;     // paired channels take the reference's name
    bool locks = false;     // paired channels take the reference's lock
};

// The counts an application would report; nothing changes.
ReferenceCounts previewReference(const Document& doc, const Reference& ref);

// Pairs the database's channels with the reference's and applies what `options` asks, as one
// step named "Apply a reference list":
//  - order: the channel table is rewritten from slot 0 with the paired channels in their
//    partners' order, then the unpaired ones in slot order; the favourite lists follow their
//    channels and the rebuild puts the TV and radio lists in line;
//  - favourites: each list becomes the reference's list mapped through the pairing (entries
//    whose reference channel is unpaired are left out), with the reference's title (a list
//    the reference names no title for keeps its own);
//  - names, locks: the name (as it stands, up to the field's 33 bytes; an empty one is not
//    taken) and the minage byte.
// Nothing else of any record changes. Refused with opd1_4 when nothing is loaded. `counts`
// receives the pairing's counts.
Outcome applyReference(Document& doc, const Reference& ref, const ReferenceOptions& options,
                       ReferenceCounts* counts = nullptr);

// The five lines the application reports, in order.
std::vector<Message> referenceCountLines(const ReferenceCounts& counts);

} // namespace teshhd
