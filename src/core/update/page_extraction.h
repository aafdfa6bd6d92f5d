// Turns a page of the satellite listing web site into the intermediate update lists and the
// XML and semicolon bonus texts.
#pragma once

#include "base/findings.h"
#include "update/satellite_texts.h"
#include "update/update_data.h"

#include <QDate>
#include <string>
#include <string_view>
#include <vector>

namespace teshhd::update {

class HtmlPage;

struct PageExtraction {
    std::vector<TpEntry> eTp;        // one entry per transponder row, in page order
    std::vector<ChannelGroup> eList; // eList[k] holds the channel rows after eTp[k]
    std::vector<std::string> mXML;   // lines of the XML bonus text (Windows-1252)
    std::vector<std::string> mParse; // lines of the semicolon bonus text (Windows-1252)
    int keptChannels = 0;            // channel rows kept by the type filter
    // The texts of the transponder rows' position cells ("28.2°E"), each once, in page order
    // (UTF-8); empty when the page names no position.
    std::vector<std::string> positions;
    // The page held more than the merge can take: the reading stopped at the 200th
    // transponder row (the rest of the page unread), or the channel rows after the 10,000th
    // kept one were not read.
    bool transpondersCut = false;
    bool channelsCut = false;
};

// Walks the page once: frequency tables give transponder rows, channel tables channel rows,
// in both the site's older layout and its current one (decided per table by its classes and
// its rows' cell counts). `today` is the date written into the XML text. Progress: element i
// of N; a reading cut at a capacity is logged as a warning.
PageExtraction extractPage(std::string_view utf8Page, const SatelliteTexts& sat, DownloadType type,
                           QDate today, const PassHooks& hooks = {});
PageExtraction extractPage(const HtmlPage& page, const SatelliteTexts& sat, DownloadType type,
                           QDate today, const PassHooks& hooks = {});

} // namespace teshhd::update
