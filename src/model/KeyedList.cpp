/*
 * Implements the changes and look-ups of TKeyIndex. The keys live in m_keys, and a hash maps each
 * folded key to the ascending positions that hold it. The hash is built lazily and then kept in
 * step by every change. Each change updates the built index first and m_keys second. If either
 * step throws, the index is dropped so the next look-up rebuilds it from the keys. indexesOf scans
 * the keys instead of building the index.
 */
#include "model/KeyedList.h"

#include "model/FirstKeyIndex.h"
#include "util/CodePage.h"

#include <algorithm>

// Rebuilds from scratch; for example, keys "A", "b", "a" give the bucket of folded "a" the
// positions [0, 2].
void TKeyIndex::build() const
{
    m_index.clear();
    m_index.reserve(m_keys.size());
    for (int i = 0; i < int(m_keys.size()); ++i)
        m_index[FoldCase(m_keys.at(i))].append(i); // ascending: i grows
    m_indexed = true;
}

// A change that could not finish leaves no half-kept index behind: the next look-up builds
// it again from the keys.
void TKeyIndex::dropIndex() const
{
    m_index.clear();
    m_indexed = false;
}

void TKeyIndex::unlink(const QByteArray &folded, int i) const
{
    const auto it = m_index.find(folded);
    Q_ASSERT(it != m_index.end());
    Bucket &bucket = it.value();
    // lower_bound relies on the bucket being ascending; the assert requires that i is present.
    const auto pos = std::lower_bound(bucket.begin(), bucket.end(), i);
    Q_ASSERT(pos != bucket.end() && *pos == i);
    bucket.erase(pos);
    // Empty buckets are erased so that indexOf can always take front() of any bucket it finds.
    if (bucket.isEmpty())
        m_index.erase(it);
}

void TKeyIndex::append(const QByteArray &key)
{
    if (m_indexed) {
        try {
            // The index is updated before m_keys grows, so m_keys.size() is still the new, highest
            // position; appending it keeps the bucket ascending.
            m_index[FoldCase(key)].append(int(m_keys.size()));
        } catch (...) {
            dropIndex();
            throw;
        }
    }
    try {
        m_keys.append(key);
    } catch (...) {
        dropIndex();
        throw;
    }
}

void TKeyIndex::insert(int i, const QByteArray &key)
{
    // Inserting at the end needs no shift of the existing buckets.
    if (i == int(m_keys.size())) {
        append(key);
        return;
    }
    if (m_indexed) {
        try {
            // Every entry from i on moves down one place, alike in every bucket.
            for (Bucket &bucket : m_index)
                for (int &pos : bucket)
                    if (pos >= i)
                        ++pos;
            Bucket &bucket = m_index[FoldCase(key)];
            bucket.insert(std::lower_bound(bucket.begin(), bucket.end(), i), i);
        } catch (...) {
            dropIndex();
            throw;
        }
    }
    try {
        // If this throws after the buckets were shifted, the index no longer matches the keys,
        // hence the drop.
        m_keys.insert(i, key);
    } catch (...) {
        dropIndex();
        throw;
    }
}

void TKeyIndex::removeAt(int i)
{
    if (m_indexed) {
        try {
            // The folded old key must be read before m_keys loses entry i.
            unlink(FoldCase(m_keys.at(i)), i);
            // Every later entry moves up one place; buckets stay in order because all their
            // positions above i shift alike.
            if (i != int(m_keys.size()) - 1)
                for (Bucket &bucket : m_index)
                    for (int &pos : bucket)
                        if (pos > i)
                            --pos;
        } catch (...) {
            dropIndex();
            throw;
        }
    }
    m_keys.removeAt(i);
}

void TKeyIndex::setKey(int i, const QByteArray &key)
{
    if (m_indexed) {
        try {
            const QByteArray oldFolded = FoldCase(m_keys.at(i));
            const QByteArray newFolded = FoldCase(key);
            // If the keys fold alike, the position is already in the right bucket.
            if (oldFolded != newFolded) {
                unlink(oldFolded, i);
                Bucket &bucket = m_index[newFolded];
                bucket.insert(std::lower_bound(bucket.begin(), bucket.end(), i), i);
            }
        } catch (...) {
            dropIndex();
            throw;
        }
    }
    // The key is replaced only after the index, so oldFolded above came from the old key.
    m_keys[i] = key;
}

void TKeyIndex::clear()
{
    m_keys.clear();
    dropIndex();
}

int TKeyIndex::indexOf(const QByteArray &key) const
{
    if (!m_indexed)
        build();
    const auto it = m_index.constFind(FoldCase(key));
    // The front is the smallest position, so the first match; for bucket [0, 2] the answer is 0.
    return it == m_index.cend() ? -1 : it->front();
}

QList<int> TKeyIndex::indexesOf(const QList<QByteArray> &keys) const
{
    // This leaves the index unbuilt; each position's key is read through the lambda.
    if (!m_indexed)
        return FirstPositionsByScan(int(m_keys.size()), keys,
                                    [this](int i) { return QByteArrayView(m_keys.at(i)); });
    QList<int> found;
    found.reserve(keys.size());
    // Answers come in the order of keys, with -1 for any key that has no bucket.
    for (const QByteArray &wanted : keys)
        found << indexOf(wanted);
    return found;
}
