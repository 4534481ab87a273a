// CLayoutBytes writes and reads the splitter layout bytes of the view panes.
#include "core/storedstream.h"
#include "simulation/layoutbytes.h"

#include <QBuffer>
#include <QSet>

namespace
{

// One pane record is four qint64 fields, 32 bytes.
constexpr qint64 LeafRecordBytes = 4 * 8;

// Recurses through CLayoutBytes::write: each child becomes a complete byte array of its own, which
// the stream stores behind a quint32 length.
void writeNode(QDataStream& out, const SLayoutNode& node)
{
    out << node.orientation;
    out << quint32(node.sizes.size());
    for (qint32 size : node.sizes)
        out << size;
    if (node.children.size() == 2) {
        out << qint64(2);
        for (const SLayoutNode& child : node.children)
            out << CLayoutBytes::write(child);
        return;
    }
    // This count shares its place with the 2 of nested splitters; the reader takes a 1 here as a
    // leaf.
    out << qint64(node.leaves.size());
    for (const SLayoutLeaf& leaf : node.leaves)
        out << leaf.kind << leaf.viewIndex << leaf.viewId << leaf.lastValue;
}

qint64 bytesLeft(const QDataStream& in)
{
    // Counts within the current node's bytes only, since readNode opens a separate stream for each
    // nested node.
    return in.device()->bytesAvailable();
}

// Fills the node while it reads, so a false answer can leave it half filled; read() therefore
// passes a local tree.
bool readNode(const QByteArray& bytes, int nesting, SLayoutNode& node)
{
    // Bounds the recursion before anything is parsed: level 64 is still read, level 65 is refused.
    if (nesting > CLayoutBytes::MaxNesting)
        return false;
    CStoredStream in(bytes);
    in.setByteOrder(QDataStream::BigEndian);

    in >> node.orientation;
    if (in.status() != QDataStream::Ok || (node.orientation != 1 && node.orientation != 2))
        return false;

    quint32 sizeCount = 0;
    in >> sizeCount;
    // Widened before multiplying: in 32 bits a count of 0x40000000 times 4 would wrap to 0 and
    // pass. Checking before the resize keeps a damaged count from asking for more memory than the
    // bytes justify.
    if (in.status() != QDataStream::Ok || qint64(sizeCount) * 4 > bytesLeft(in))
        return false;
    node.sizes.resize(int(sizeCount));
    for (qint32& size : node.sizes)
        in >> size;
    if (in.status() != QDataStream::Ok)
        return false;

    qint64 childCount = 0;
    in >> childCount;
    if (in.status() != QDataStream::Ok || (childCount != 1 && childCount != 2))
        return false;

    if (childCount == 2) {
        node.children.resize(2);
        for (SLayoutNode& child : node.children) {
            // The length is read by hand instead of streaming a QByteArray, so that it can be
            // compared with the bytes left before memory is taken.
            quint32 length = 0;
            in >> length;
            // 0xffffffff is a null array, which the writer never produces.
            if (in.status() != QDataStream::Ok || qint64(length) > bytesLeft(in))
                return false;
            QByteArray nested(int(length), Qt::Uninitialized);
            if (in.readRawData(nested.data(), int(length)) != int(length))
                return false;
            if (!readNode(nested, nesting + 1, child))
                return false;
        }
    } else {
        if (LeafRecordBytes > bytesLeft(in))
            return false;
        SLayoutLeaf leaf;
        in >> leaf.kind >> leaf.viewIndex >> leaf.viewId >> leaf.lastValue;
        if (in.status() != QDataStream::Ok)
            return false;
        node.leaves.append(leaf);
    }
    // Applies at every level, so a child must use up exactly the length its parent recorded for
    // it.
    return bytesLeft(in) == 0;
}

void collectPanes(const SLayoutNode& node, QVector<SLayoutLeaf>& panes)
{
    for (const SLayoutNode& child : node.children)
        collectPanes(child, panes);
    for (const SLayoutLeaf& leaf : node.leaves) {
        // Records of other kinds stay in the tree but build no pane, so read() does not check
        // their view indexes.
        if (leaf.kind == 0 || leaf.kind == 2)
            panes.append(leaf);
    }
}

} // namespace

QByteArray CLayoutBytes::write(const SLayoutNode& node)
{
    QByteArray bytes;
    CStoredStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    writeNode(out, node);
    return bytes;
}

bool CLayoutBytes::read(const QByteArray& bytes, SLayoutNode& node)
{
    SLayoutNode parsed;
    if (!readNode(bytes, 0, parsed))
        return false;
    QSet<qint64> indexes;
    // Uniqueness spans the whole tree, while readNode sees one branch at a time, so this waits for
    // the full parse. Panes with indexes 1, 2, 1 fail at the third.
    for (const SLayoutLeaf& pane : panes(parsed)) {
        if (pane.viewIndex <= 0 || indexes.contains(pane.viewIndex))
            return false;
        indexes.insert(pane.viewIndex);
    }
    node = std::move(parsed);
    return true;
}

bool CLayoutBytes::check(const QByteArray& bytes)
{
    SLayoutNode node;
    return read(bytes, node);
}

QVector<SLayoutLeaf> CLayoutBytes::panes(const SLayoutNode& node)
{
    QVector<SLayoutLeaf> found;
    collectPanes(node, found);
    return found;
}
