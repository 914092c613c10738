#include "planner/SearchText.h"

#include "model/UProjects.h"
#include "util/CodePage.h"

#include <algorithm>
#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The byte whose fold is b, other than b itself (a capital letter), or b when there is none.
// Folding maps at most one other byte onto each.
std::array<unsigned char, 256> MakeOtherCase()
{
    std::array<unsigned char, 256> other{};
    for (int b = 0; b < 256; ++b)
        other[size_t(b)] = static_cast<unsigned char>(b);
    const auto &fold = FoldTable();
    for (int b = 0; b < 256; ++b)
        if (fold[size_t(b)] != b)
            other[fold[size_t(b)]] = static_cast<unsigned char>(b);
    return other;
}

// Made at first use: the fold table lives in another unit, made when that one starts.
const std::array<unsigned char, 256> &OtherCase()
{
    static const std::array<unsigned char, 256> other = MakeOtherCase();
    return other;
}

} // namespace

TSearchText::TSearchText(QByteArrayView text)
    : m_folded(FoldCase(text.toByteArray()))
{
    if (m_folded.isEmpty())
        return;
    m_first = static_cast<unsigned char>(m_folded.front());
    m_last = static_cast<unsigned char>(m_folded.back());
    m_firstOther = OtherCase()[m_first];
    m_lastOther = OtherCase()[m_last];
}

bool TSearchText::implies(const TSearchText &other) const
{
    return m_folded.contains(other.m_folded);
}

// The letters between the first and the last, which the caller has matched already.
bool TSearchText::matchesAt(const unsigned char *at) const
{
    const auto &fold = FoldTable();
    const auto *text = reinterpret_cast<const unsigned char *>(m_folded.constData());
    for (qsizetype i = 1; i + 1 < m_folded.size(); ++i)
        if (fold[at[i]] != text[i])
            return false;
    return true;
}

qsizetype TSearchText::indexIn(QByteArrayView bytes, qsizetype from) const
{
    const qsizetype length = m_folded.size();
    if (length == 0)
        return from <= bytes.size() ? from : -1;
    if (from < 0 || bytes.size() - from < length)
        return -1;
    const auto *h = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype lastStart = bytes.size() - length;
    qsizetype i = from;
#if defined(__SSE2__)
    // Sixteen starts at a time: a start is a candidate when its first byte is the first
    // letter and the byte length-1 further on the last letter, in either case.
    const __m128i first = _mm_set1_epi8(char(m_first)), firstOther = _mm_set1_epi8(char(m_firstOther));
    const __m128i last = _mm_set1_epi8(char(m_last)), lastOther = _mm_set1_epi8(char(m_lastOther));
    for (; i + 15 <= lastStart; i += 16) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i + length - 1));
        const __m128i atFirst = _mm_or_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(starts, firstOther));
        const __m128i atLast = _mm_or_si128(_mm_cmpeq_epi8(ends, last), _mm_cmpeq_epi8(ends, lastOther));
        for (unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(atFirst, atLast))); mask; mask &= mask - 1)
            if (matchesAt(h + i + __builtin_ctz(mask)))
                return i + __builtin_ctz(mask);
    }
#endif
    const auto &fold = FoldTable();
    for (; i <= lastStart; ++i)
        if (fold[h[i]] == m_first && fold[h[i + length - 1]] == m_last && matchesAt(h + i))
            return i;
    return -1;
}

bool TaskHolds(const TTasks &tasks, int i, const TSearchText &text)
{
    const TTaskEntry task = tasks.entry(i);
    return text.isIn(task.description) || text.isIn(task.notes);
}

namespace {

// The task whose entry begins last at or before offset, in a list whose entries lie in order;
// -1 before the first.
int TaskAt(const TTasks &tasks, qsizetype offset)
{
    int low = 0, high = tasks.count(); // the first task beginning after offset lies in [low, high]
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (tasks.entryOffset(middle) <= offset)
            low = middle + 1;
        else
            high = middle;
    }
    return low - 1;
}

} // namespace

bool ProjectHolds(const TProject &project, const TSearchText &text)
{
    if (text.isIn(project.Name))
        return true;
    const TTasks &tasks = project.Tasks;
    if (tasks.isEmpty())
        return false;
    if (!tasks.entriesInOrder()) {
        for (int i = 0; i < tasks.count(); ++i)
            if (TaskHolds(tasks, i, text))
                return true;
        return false;
    }
    const QByteArrayView block = tasks.block();
    qsizetype from = tasks.entryOffset(0);
    for (qsizetype at = text.indexIn(block, from); at >= 0; at = text.indexIn(block, from)) {
        const int task = TaskAt(tasks, at);
        if (task >= 0 && TaskHolds(tasks, task, text))
            return true;
        // Nothing of this task's entry holds the text: on from the next task's.
        const qsizetype next = task + 1 < tasks.count() ? tasks.entryOffset(task + 1) : block.size();
        from = std::max(next, at + 1);
    }
    return false;
}
