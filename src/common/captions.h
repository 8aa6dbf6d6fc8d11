// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The caption table: every text the user sees, looked up by number.
#include <QString>
#include <QStringList>

// Position of an entry of a sorted list whose first n characters equal `cle` without regard
// to case, or -1. n = 0: the key's own length; n = -1: 99 characters.
int chercher_liste(const QStringList& liste, const QString& cle, int n);
// Every occurrence of `cherche` replaced by `remplacement` (which must not contain it).
QString remplacer_texte(QString texte, const QString& cherche, const QString& remplacement);

class TableCaptions
{
public:
    // Adds the captions of one caption file; a missing file adds nothing.
    void charger_captions(const QString& chemin);
    // Adds the captions of a file whose numbers the table does not hold yet (the installed
    // captions under a school's edited ones).
    void completer_captions(const QString& chemin);
    // The same for the lines of a caption file already read.
    void charger_texte(const QStringList& lignes, bool seulement_absents = false);
    // Text of caption n, each '/' turned into a line break; empty when there is none.
    QString texte_caption(int n) const;
    // Entries "nnn text", in ascending order of number.
    const QStringList& entrees() const { return caption_l; }

private:
    void charger(const QString& chemin, bool seulement_absents);
    QStringList caption_l;
};
