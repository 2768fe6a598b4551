#pragma once
// Whether a picture file holds everything its own structure announces: a
// writer cut short (killed, or the disk full) leaves a file that a decoder may
// still read without complaint, the missing part grey or black. The check
// walks the file's blocks to their end mark; a JPEG's coded data is decoded
// too, since an end mark may follow a cut or a damaged stretch.

#include <QByteArray>

namespace picturefile {

// JPEG: its segments and scans up to the end-of-image marker, and every scan
// decodes without an error or a warning of corrupt data (data cut short
// before a marker, a bad code, extraneous bytes). PNG: its chunks
// up to IEND. BMP: the size in its header and its rows. GIF: its blocks up to
// the trailer. TIFF: the first directory and every strip or tile it names.
// TGA: the footer of the extended format (our writer always writes it). False
// for anything else, and for any of these cut short.
bool pictureFileComplete(const uchar *data, qint64 size);
inline bool pictureFileComplete(const QByteArray &bytes)
{
    return pictureFileComplete(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size());
}

}  // namespace picturefile
