// teshhd-cli's help overview and the bash completion that reads its commands from that help.
#include "support/cli_run.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace teshhd;
using test::cliText;

namespace {

constexpr size_t kWidth = 79;

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', start)) {
        out.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    if (start < text.size()) out.push_back(text.substr(start));
    return out;
}

// The overview's entries: command name -> its description, continuation lines joined.
std::vector<std::pair<std::string, std::string>> overviewEntries(const std::string& overview) {
    std::vector<std::pair<std::string, std::string>> entries;
    bool inCommands = false;
    for (const std::string& line : lines(overview)) {
        if (line == "commands:") {
            inCommands = true;
            continue;
        }
        if (!inCommands) continue;
        if (line.empty()) break;
        const size_t text = line.find_first_not_of(' ', line.find(' ', 2));
        if (line.compare(0, 2, "  ") == 0 && line[2] != ' ')
            entries.push_back({line.substr(2, line.find(' ', 2) - 2), line.substr(text)});
        else if (!entries.empty())
            entries.back().second += ' ' + line.substr(line.find_first_not_of(' '));
    }
    return entries;
}

// The summary part of `help COMMAND`: after the usage line, up to the options, blanks folded.
std::string helpSummary(const std::string& help) {
    const size_t start = help.find("\n\n") + 2;
    const size_t end = help.find("\noptions:");
    return QString::fromStdString(help.substr(start, end == std::string::npos ? end : end - start))
        .simplified()
        .toStdString();
}

// The option names of `help COMMAND` with their value names (empty for a switch).
std::map<std::string, std::string> helpOptions(const std::string& help) {
    std::map<std::string, std::string> options;
    const size_t start = help.find("\noptions:\n");
    if (start == std::string::npos) return options;
    static const QRegularExpression line(QStringLiteral("^  (--[a-z0-9-]+)(?: (\\S+))?  "));
    for (const std::string& l : lines(help.substr(start + 10))) {
        const QRegularExpressionMatch m = line.match(QString::fromStdString(l));
        if (m.hasMatch()) options[m.captured(1).toStdString()] = m.captured(2).toStdString();
    }
    return options;
}

std::vector<std::string> commandNames() {
    std::vector<std::string> names;
    for (const auto& [name, text] : overviewEntries(cliText({"--help"}).out))
        names.push_back(name);
    return names;
}

TEST(CliHelp, OverviewShowsEveryCommandsWholeLeadSentence) {
    const test::CliText overview = cliText({"--help"});
    ASSERT_EQ(overview.exit, 0);
    EXPECT_EQ(cliText({"help"}).out, overview.out);
    const auto entries = overviewEntries(overview.out);
    ASSERT_GE(entries.size(), 14u);

    size_t column = std::string::npos;
    for (const std::string& line : lines(overview.out)) {
        EXPECT_LE(line.size(), kWidth) << line;
        if (line.compare(0, 2, "  ") == 0 && line[2] != ' ') {
            // Every description starts in the same column, also after the longest name.
            const size_t text = line.find_first_not_of(' ', line.find(' ', 2));
            if (column == std::string::npos) column = text;
            EXPECT_EQ(text, column) << line;
        }
    }
    for (const auto& [name, text] : entries) {
        SCOPED_TRACE(name);
        const test::CliText help = cliText({"help", QString::fromStdString(name)});
        ASSERT_EQ(help.exit, 0);
        // A whole sentence: the summary's beginning up to a full stop, never a wrapped
        // paragraph's first line.
        EXPECT_EQ(helpSummary(help.out).rfind(text, 0), 0u) << text;
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '.') << text;
    }
    // The two summaries whose first sentence spans several lines of their help.
    std::map<std::string, std::string> byName(entries.begin(), entries.end());
    EXPECT_TRUE(byName["update"].ends_with("runs the channel table rebuild and saves the result "
                                           "to OUT."))
        << byName["update"];
    EXPECT_TRUE(byName["import"].ends_with("runs the rebuild and saves to OUT."))
        << byName["import"];
}

// Runs the completion function as bash does on Tab after `words` (the last one is the word
// being completed); returns the offered words.
std::set<std::string> complete(const QStringList& words) {
    const QString script = QStringLiteral(
        "source \"$1\"; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1));"
        " _teshhd_cli \"$1\" \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD - 1]}\";"
        " printf '%s\\n' \"${COMPREPLY[@]}\"");
    QProcess bash;
    bash.start(QStringLiteral("bash"),
               QStringList{"--norc", "--noprofile", "-c", script, "bash",
                           QStringLiteral(TESHHD_SOURCE_DIR "/resources/completion/teshhd-cli"),
                           QStringLiteral(TESHHD_CLI)} +
                   words);
    EXPECT_TRUE(bash.waitForFinished(60000));
    EXPECT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().constData();
    std::set<std::string> offered;
    for (const std::string& w : lines(bash.readAllStandardOutput().toStdString()))
        if (!w.empty()) offered.insert(w);
    return offered;
}

TEST(CliCompletion, OffersEveryCommandOfTheHelp) {
    const std::vector<std::string> names = commandNames();
    ASSERT_GE(names.size(), 14u);
    std::set<std::string> expected(names.begin(), names.end());
    EXPECT_EQ(complete({"help", ""}), expected) << "after help";
    expected.insert({"help", "--help", "--version"});
    EXPECT_EQ(complete({""}), expected);
    EXPECT_EQ(complete({"re"}), (std::set<std::string>{"resave", "reference-export"}));
}

TEST(CliCompletion, OffersEveryOptionOfEachCommandsHelp) {
    for (const std::string& name : commandNames()) {
        SCOPED_TRACE(name);
        const QString command = QString::fromStdString(name);
        std::set<std::string> expected{"--help"};
        for (const auto& [option, value] : helpOptions(cliText({"help", command}).out))
            expected.insert(option);
        EXPECT_EQ(complete({command, "--"}), expected);
    }
}

TEST(CliCompletion, OffersTheChoicesOfAnOptionsValue) {
    struct Case {
        QStringList words;
        std::set<std::string> offered;
    };
    const Case cases[] = {
        {{"list", "in.zcl", "--page", ""}, {"all", "tv", "radio"}},
        {{"list", "--page", "r"}, {"radio"}},
        {{"import", "a", "b", "c", "--upper", ""}, {"off", "0", "1"}},
        {{"apply-reference", "--order", ""}, {"0", "1"}},
        // Values without listed choices: nothing to offer (bash then completes file names
        // only for FILE and DIR).
        {{"list", "--mode", ""}, {}},
        {{"update", "--page", ""}, {}},
        // A switch takes no value: the next word is an argument or an option again.
        {{"list", "--decimal", "--m"}, {"--mode"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(complete(c.words), c.offered) << c.words.join(' ').toStdString();
}

} // namespace
