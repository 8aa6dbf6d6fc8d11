// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// Text procedures shared by every window.
#include <QString>

// n characters: the text padded on the left with blanks, or only its last n characters.
QString cadrer_droite(const QString& texte, int n);
// n characters: the text padded on the right with blanks, or only its first n characters.
QString cadrer_gauche(const QString& texte, int n);
// The text without any occurrence of the one character `ch` (a longer `ch` removes nothing).
QString oter_caractere(const QString& texte, const QString& ch);
// The text without its leading and trailing blanks (spaces only: the files pad with spaces).
QString oter_blancs(const QString& texte);
// True when the text holds a character other than a space.
bool non_blanc(const QString& texte);
// '{' '}' '\' replaced by '(' ')' '|': the text can then sit in an RTF body as it is.
QString proteger_rtf(const QString& texte);
// Hides a teacher password from a glance in the parameter file (no cipher): every
// Windows-1252 code is lowered (ecriture) or raised back (lecture) by one constant.
QString brouiller(const QString& texte, bool ecriture);

// The scrambling constant shared by every reader and writer of parameter files.
inline constexpr int constante_brouillage = 7;
