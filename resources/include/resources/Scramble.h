#pragma once

#include <QByteArray>

namespace resources {

// Program translations ship scrambled so the resource is not a plain .qm.
// Layout: the 4-byte magic "PTRQ", then each byte of the input XORed with a
// xorshift32 key stream (fixed seed mixed with the payload length), then the
// FNV-1a checksum of the input (4 bytes, least significant first).
QByteArray scrambleTranslation(const QByteArray &plain);

// Inverse of scrambleTranslation. Gives an empty array when the input does
// not start with the magic (not scrambled) or its checksum does not match
// (damaged or cut short).
QByteArray descrambleTranslation(const QByteArray &scrambled);

} // namespace resources
