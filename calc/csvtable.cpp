// Reading CSV as RFC 4180 writes it, with what spreadsheets add.
#include "calc/csvtable.h"

#include "runtime/conversions.h"
#include "runtime/exceptions.h"
#include "runtime/visibletext.h"

#include <algorithm>
#include <array>

namespace {

// Has to come off before parsing, or it would stick to the first header name and that column would
// not be found.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The delimiter the first line uses most, outside quotes; a comma where it uses none.
char delimiterOf(std::string_view text)
{
    std::array<std::size_t, 3> counts{};
    constexpr std::array<char, 3> candidates{',', ';', '\t'};
    // A doubled quote inside a quoted field flips this twice and so leaves it as it was. A line
    // break inside quotes does not end the first line.
    bool quoted = false;
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (c == '\n' && !quoted)
            break;
        for (std::size_t i = 0; i < candidates.size(); ++i)
            counts[i] += !quoted && c == candidates[i];
    }
    // max_element returns the first of equal counts, so a tie goes to the earlier candidate, the
    // comma before the semicolon before the tab. One comma and two semicolons give the semicolon.
    const std::size_t most = std::size_t(std::max_element(counts.begin(), counts.end()) - counts.begin());
    return counts[most] == 0 ? ',' : candidates[most];
}

// Walks the text once. parse() and readField() share at_ and line_: readField() stops on the
// delimiter, the line's end or the text's end without consuming it, and parse() steps over it and
// decides whether the record goes on. The table's delimiter and file name must be set before
// parse(), which tests against the one and puts the other in its messages.
class Parser
{
public:
    Parser(std::string_view text, CsvTable &table) : text_(text), table_(table) {}

    std::optional<CheckMessage> parse()
    {
        while (at_ < text_.size()) {
            CsvRecord record;
            // Taken before the fields are read, because a quoted field with line breaks moves
            // line_ on.
            record.line = line_;
            bool quotedAny = false;
            for (;;) {
                std::string field;
                bool quoted = false;
                if (std::optional<CheckMessage> problem = readField(field, quoted))
                    return problem;
                quotedAny = quotedAny || quoted;
                record.fields.push_back(std::move(field));
                if (at_ < text_.size() && text_[at_] == table_.delimiter) {
                    ++at_;
                    // Reads another field even at the end of the text, so "a,b," gives three
                    // fields, the last one empty.
                    continue;
                }
                break; // the end of the line, or of the text
            }
            if (at_ < text_.size()) {
                ++at_; // the '\n'
                ++line_;
            }
            // A line holding just "" has a quoted field and is kept, as is a lone delimiter, which
            // makes two fields.
            const bool blank = record.fields.size() == 1 && record.fields[0].empty() && !quotedAny;
            if (!blank)
                table_.records.push_back(std::move(record));
        }
        return std::nullopt;
    }

private:
    // In a tab-delimited table a tab must not be trimmed as a blank, or empty columns would vanish
    // and later ones shift left.
    bool isBlank(char c) const { return (c == ' ' || c == '\t') && c != table_.delimiter; }
    bool endsField(char c) const { return c == table_.delimiter || c == '\n'; }

    std::optional<CheckMessage> readField(std::string &field, bool &quoted)
    {
        while (at_ < text_.size() && isBlank(text_[at_]))
            ++at_;
        if (at_ < text_.size() && text_[at_] == '"') {
            quoted = true;
            // An unclosed quote runs to the end of the text, so the message needs the line where
            // it opened.
            const std::size_t opened = line_;
            for (++at_;; ++at_) {
                if (at_ == text_.size())
                    return CheckMessage{table_.where(opened) + "の引用符 \" が閉じていません"};
                const char c = text_[at_];
                // Two quotes stand for one: "a""b" reads as a"b. The extra step here and the
                // loop's own pass both.
                if (c == '"' && at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
                    field += '"';
                    ++at_;
                } else if (c == '"') {
                    ++at_;
                    break;
                } else {
                    line_ += c == '\n';
                    field += c;
                }
            }
            while (at_ < text_.size() && (isBlank(text_[at_]) || text_[at_] == '\r'))
                ++at_;
            if (at_ < text_.size() && !endsField(text_[at_]))
                return CheckMessage{table_.where(line_) + "で、閉じた引用符 \" のあとに文字があります"};
            return std::nullopt;
        }
        while (at_ < text_.size() && !endsField(text_[at_]))
            field += text_[at_++];
        // Also takes off the '\r' of a CR LF line end, which would otherwise belong to the last
        // field.
        while (!field.empty() && (isBlank(field.back()) || field.back() == '\r'))
            field.pop_back();
        return std::nullopt;
    }

    std::string_view text_;
    CsvTable &table_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
};

} // namespace

std::string CsvTable::where(std::size_t line) const
{
    return fileName + " の " + std::to_string(line) + " 行目";
}

std::string CsvTable::where(std::size_t line, std::size_t column, const std::string &name) const
{
    return where(line) + "、" + std::to_string(column + 1) + " 列目（" + name + "）";
}

Outcome<CsvTable> readCsv(const std::string &text, const std::string &fileName)
{
    std::string_view body = text;
    if (body.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        body.remove_prefix(kByteOrderMark.size());
    CsvTable table;
    table.fileName = fileName;
    table.delimiter = delimiterOf(body);
    if (std::optional<CheckMessage> problem = Parser(body, table).parse())
        return *problem;
    return table;
}

// Names must match exactly. Columns not in `known` are passed over, even when repeated; with
// `known` x_mm, depth_mm and a header no,x_mm the result is 1 and nothing.
Outcome<CsvColumns> findColumns(const CsvTable &table, const std::vector<std::string> &known,
                                const std::string &expected)
{
    const CheckMessage noHeader{table.fileName + " の最初の行は " + expected + " の見出しにしてください"};
    if (table.records.empty())
        return noHeader;
    const std::vector<std::string> &header = table.records.front().fields;
    CsvColumns columns;
    bool any = false;
    for (const std::string &name : known) {
        std::optional<std::size_t> found;
        for (std::size_t i = 0; i < header.size(); ++i) {
            if (header[i] != name)
                continue;
            if (found)
                return CheckMessage{table.where(table.records.front().line) + "の見出しに " + name
                                    + " が二つあります: どちらの列を読むか決められません"};
            found = i;
        }
        any = any || found;
        columns.at.push_back(found);
    }
    if (!any)
        return noHeader;
    return columns;
}

// A short record, an empty field and a text that is no number get separate messages. The
// conversion's exception ends here, so callers deal with messages alone.
Outcome<double> csvNumber(const CsvTable &table, const CsvRecord &record, std::size_t column, const std::string &name)
{
    if (column >= record.fields.size())
        return CheckMessage{table.where(record.line) + "が読めません（列の数が足りません）"};
    const std::string &field = record.fields[column];
    if (field.empty())
        return CheckMessage{table.where(record.line, column, name) + "が空です"};
    try {
        return StrToFloat(field);
    } catch (const Exception &) {
        return CheckMessage{table.where(record.line, column, name) + "の '" + excerpt(field) + "' は数ではありません"};
    }
}
