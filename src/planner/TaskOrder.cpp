#include "planner/TaskOrder.h"

#include "model/Tasks.h"
#include "planner/TaskTableModel.h"
#include "util/CodePage.h"
#include "util/ShortDate.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <limits>

namespace {

using Column = TTaskTableModel::Column;

// Each byte's place when letters are looked up: a letter counts as its base letter in lower
// case (the accents dropped), a line break as a blank; letters come after digits and signs.
std::array<quint16, 256> MakeLetterWeights()
{
    std::array<quint16, 256> weights{};
    constexpr quint16 kLetters = 0x100;
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        QChar c = FromAnsi(QByteArrayView(&byte, 1)).front();
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
        if (!c.isLetter()) {
            weights[size_t(b)] = c.unicode() < 0x100 ? c.unicode() : quint16(0xFF);
            continue;
        }
        const QString decomposed = c.decomposition();
        const QChar base = (decomposed.isEmpty() ? c : decomposed.front()).toLower();
        weights[size_t(b)] = quint16(kLetters + base.unicode());
    }
    return weights;
}

const std::array<quint16, 256> &LetterWeights()
{
    static const std::array<quint16, 256> weights = MakeLetterWeights();
    return weights;
}

template <typename Weigh>
int CompareBy(QByteArrayView a, QByteArrayView b, Weigh weigh)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const int wa = weigh(static_cast<unsigned char>(a[i]));
        const int wb = weigh(static_cast<unsigned char>(b[i]));
        if (wa != wb)
            return wa - wb;
    }
    return int(a.size() > b.size()) - int(a.size() < b.size());
}

// What a cell is sorted by. Its group counts first, whatever the direction: numbers (dates,
// the done flag), then other text, then empty cells.
struct TSortKey {
    enum Group : quint8 { Number, Text, Empty };
    Group group = Empty;
    qint64 number = 0; // a date's day number, or the done flag
    QByteArrayView text;
};

TSortKey KeyOf(const TTasks &tasks, int column, int row)
{
    switch (column) {
    case Column::ColDone:
        return {TSortKey::Number, tasks.done(row) ? 1 : 0, {}};
    case Column::ColDescription:
    case Column::ColNotes: {
        const QByteArrayView text = column == Column::ColDescription ? tasks.description(row) : tasks.notes(row);
        return {text.isEmpty() ? TSortKey::Empty : TSortKey::Text, 0, text};
    }
    default: {
        const QByteArrayView text = column == Column::ColStartDate ? tasks.startDate(row) : tasks.endDate(row);
        if (text.isEmpty())
            return {TSortKey::Empty, 0, {}};
        if (const auto date = ParseShortDate(text))
            return {TSortKey::Number, date->toJulianDay(), text};
        return {TSortKey::Text, 0, text};
    }
    }
}

// <0, 0 or >0 in ascending order of the values, the groups aside.
int CompareValues(const TSortKey &a, const TSortKey &b)
{
    if (a.group == TSortKey::Number)
        return int(a.number > b.number) - int(a.number < b.number);
    return TaskOrder::CompareTexts(a.text, b.text);
}

// Whether the row with key a, at position rowA, comes before the row with key b at rowB.
bool KeyBefore(const TSortKey &a, int rowA, const TSortKey &b, int rowB, Qt::SortOrder order)
{
    if (a.group != b.group)
        return a.group < b.group;
    const int values = CompareValues(a, b);
    if (values != 0)
        return order == Qt::AscendingOrder ? values < 0 : values > 0;
    return rowA < rowB;
}

} // namespace

int TaskOrder::CompareTexts(QByteArrayView a, QByteArrayView b)
{
    const auto &letters = LetterWeights();
    if (const int byLetters = CompareBy(a, b, [&](unsigned char c) { return letters[c]; }))
        return byLetters;
    const auto &fold = FoldTable();
    if (const int byAccents = CompareBy(a, b, [&](unsigned char c) { return fold[c]; }))
        return byAccents;
    return CompareBy(a, b, [](unsigned char c) { return c; });
}

// Each row's key once (a date parsed once per distinct text), then the rows sorted by them.
std::vector<int> TaskOrder::Sorted(const TTasks &tasks, int column, Qt::SortOrder order)
{
    const int count = tasks.count();
    std::vector<TSortKey> keys(static_cast<size_t>(count));
    for (int row = 0; row < count; ++row)
        keys[size_t(row)] = KeyOf(tasks, column, row);
    std::vector<int> rows(static_cast<size_t>(count));
    for (int row = 0; row < count; ++row)
        rows[size_t(row)] = row;
    std::sort(rows.begin(), rows.end(), [&](int a, int b) {
        return KeyBefore(keys[size_t(a)], a, keys[size_t(b)], b, order);
    });
    return rows;
}

bool TaskOrder::Before(const TTasks &tasks, int column, Qt::SortOrder order, int a, int b)
{
    return KeyBefore(KeyOf(tasks, column, a), a, KeyOf(tasks, column, b), b, order);
}
