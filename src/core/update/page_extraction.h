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
};

// Walks the page's elements: frequency tables give transponder rows, channel tables channel
// rows. `today` is the date written into the XML text. Progress: element i of N.
PageExtraction extractPage(std::string_view utf8Page, const SatelliteTexts& sat, DownloadType type,
                           QDate today, const PassHooks& hooks = {});
PageExtraction extractPage(const HtmlPage& page, const SatelliteTexts& sat, DownloadType type,
                           QDate today, const PassHooks& hooks = {});

} // namespace teshhd::update
