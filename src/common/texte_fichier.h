// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// What the bytes of a file are, before they are decoded: text or not, UTF-8 or not, and the
// UTF-8 signature some editors put at the start, which is never part of the text.
#include <QByteArrayView>

// The bytes without a UTF-8 signature (EF BB BF) at their start.
QByteArrayView sans_signature(QByteArrayView octets);

// False for bytes that are no text in a one-byte code page: a NUL byte (pictures,
// word-processor files, UTF-16), or control characters making up more than a tenth of the
// bytes. Line ends, tabs, form feeds and the end-of-file mark of DOS files are text.
bool octets_texte(QByteArrayView octets);

// True when the bytes are valid UTF-8 holding at least one non-ASCII character.
bool texte_utf8(QByteArrayView octets);
