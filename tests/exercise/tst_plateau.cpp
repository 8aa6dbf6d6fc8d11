// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "exercise/plateau.h"

#include <QtTest>

namespace {

// A board drawn row by row: '#' a card, '.' an empty place, '@' the card the keys are on.
struct Dessin {
    // Indexed by card number, not by place: true for every character of the drawing other than
    // '.', so the '@' card counts as present too.
    plateau::Presentes presentes {};
    // Card number of the '@'; stays -1 when the drawing has none.
    int ici = -1;
};

// Blanks are removed first, so the gaps between rows only help the reader; exactly plateau::places
// characters must remain. Character p is stored under carte_en(p), so the result is in card
// numbers while the drawing is in place order.
Dessin dessin(const QString& lignes)
{
    const QString places = QString(lignes).remove(QLatin1Char(' '));
    Q_ASSERT(places.size() == plateau::places);
    Dessin d;
    for (int p = 0; p < plateau::places; ++p) {
        const int carte = plateau::carte_en(p);
        d.presentes[size_t(carte)] = places[p] != QLatin1Char('.');
        if (places[p] == QLatin1Char('@'))
            d.ici = carte;
    }
    return d;
}

// Turns a card returned by plateau back into a place so it can be compared with the drawings; a
// negative card ("none") gives -1 without calling place_de.
int place(int carte)
{
    return carte < 0 ? -1 : plateau::place_de(carte);
}

} // namespace

class tst_plateau : public QObject {
    Q_OBJECT
private slots:
    void places_et_cartes();
    void voisine_data();
    void voisine();
    void toutes_atteintes();
    void la_plus_proche_data();
    void la_plus_proche();
};

// carte_en and place_de must be inverse: each place goes and comes back unchanged, and the set of
// cards has one entry per place, so no two places share a card.
void tst_plateau::places_et_cartes()
{
    QSet<int> vues;
    for (int p = 0; p < plateau::places; ++p) {
        vues.insert(plateau::carte_en(p));
        QCOMPARE(plateau::place_de(plateau::carte_en(p)), p);
    }
    QCOMPARE(vues.size(), plateau::places);
    QCOMPARE(plateau::carte_en(0), 8);
    QCOMPARE(plateau::carte_en(20), 0);
    // Cards stand at places 10 and 12; premiere must give the one at place 10.
    QCOMPARE(plateau::premiere(dessin("....  ....  ..#.  #...  ....  ....").presentes), plateau::carte_en(10));
    QCOMPARE(plateau::premiere(plateau::Presentes {}), -1);
}

void tst_plateau::voisine_data()
{
    QTest::addColumn<QString>("plateau");
    QTest::addColumn<int>("sens");
    QTest::addColumn<int>("attendue"); // a place, -1 for none
    using S = plateau::Sens;
    // Rows are separated by blanks; places are numbered row by row from 0.
    QTest::addRow("right, next in the row") << "@.#.  ....  ....  ....  ....  ...." << int(S::Droite) << 2;
    // '@' at place 3 ends row 0; row 1 is empty, so the next card to the right is at place 9 in
    // row 2.
    QTest::addRow("right past the row's end") << "#.#@  ....  .#..  ....  ....  ...." << int(S::Droite) << 9;
    // From place 23 there is nothing further on, and the search does not wrap back to the card at
    // place 0.
    QTest::addRow("right at the last card") << "#...  ....  ....  ....  ....  ...@" << int(S::Droite) << -1;
    QTest::addRow("left back over the row") << "....  #...  @...  ....  ....  ...." << int(S::Gauche) << 4;
    QTest::addRow("down, same column") << "@...  ....  #...  ....  ....  ...." << int(S::Bas) << 8;
    // '@' at place 2 (column 2); row 1 holds place 4 (column 0) and row 2 holds place 10 (column
    // 2): the nearer row wins over the same column.
    QTest::addRow("down, nearest row first") << "..@.  #...  ..#.  ....  ....  ...." << int(S::Bas) << 4;
    QTest::addRow("down, nearest column") << ".@..  #..#  ....  ....  ....  ...." << int(S::Bas) << 4;
    // From column 2, places 5 and 7 in row 1 are each one column away; the tie goes to the left
    // one.
    QTest::addRow("down, the left of two") << "..@.  .#.#  ....  ....  ....  ...." << int(S::Bas) << 5;
    QTest::addRow("down at the bottom") << "#...  ....  ....  ....  ....  ..@." << int(S::Bas) << -1;
    // From place 20, rows 4 to 1 are empty; the card at place 3 is found in row 0 even though it
    // is three columns away.
    QTest::addRow("up skips empty rows") << "...#  ....  ....  ....  ....  @..." << int(S::Haut) << 3;
}

void tst_plateau::voisine()
{
    QFETCH(QString, plateau);
    QFETCH(int, sens);
    QFETCH(int, attendue);
    const Dessin d = dessin(plateau);
    QCOMPARE(place(plateau::voisine(d.presentes, d.ici, plateau::Sens(sens))), attendue);
}

// A card alone in its row and its column, between four others, is still reached.
void tst_plateau::toutes_atteintes()
{
    // The '@' is at place 9, alone in row 2 and column 1; cards at places 4, 6, 12 and 14 surround
    // it.
    const Dessin d = dessin("....  #.#.  .@..  #.#.  ....  ....");
    for (const int depuis : { 4, 6, 12, 14 }) {
        int carte = plateau::carte_en(depuis);
        bool atteinte = false;
        // At most plateau::places steps, so a path that cycles without meeting the '@' ends
        // instead of looping; a -1 also stops the walk.
        for (int n = 0; n < plateau::places && carte >= 0 && !atteinte; ++n) {
            carte = plateau::voisine(d.presentes, carte, plateau::Sens::Droite);
            atteinte = carte == d.ici;
        }
        // The walk to the left starts again from the same card and only runs when the walk to the
        // right did not reach the '@'.
        carte = plateau::carte_en(depuis);
        for (int n = 0; n < plateau::places && carte >= 0 && !atteinte; ++n) {
            carte = plateau::voisine(d.presentes, carte, plateau::Sens::Gauche);
            atteinte = carte == d.ici;
        }
        QVERIFY2(atteinte, qPrintable(QString::number(depuis)));
    }
}

void tst_plateau::la_plus_proche_data()
{
    QTest::addColumn<QString>("plateau");
    QTest::addColumn<int>("depuis");
    QTest::addColumn<int>("attendue");
    // A column is three rows wide on screen: the card below is nearer than the one beside.
    QTest::addRow("below before beside") << "....  ..#.  .#..  ....  ....  ...." << 5 << 9;
    // From place 4, the card at place 5 is one column away and the one at place 20 is four rows
    // down; place 5 is expected.
    QTest::addRow("beside before far below") << "....  .#..  ....  ....  ....  #..." << 4 << 5;
    QTest::addRow("itself when still there") << "....  ##..  ....  ....  ....  ...." << 5 << 5;
    QTest::addRow("empty board") << "....  ....  ....  ....  ....  ...." << 5 << -1;
}

void tst_plateau::la_plus_proche()
{
    QFETCH(QString, plateau);
    QFETCH(int, depuis);
    QFETCH(int, attendue);
    const Dessin d = dessin(plateau);
    // depuis is a place, turned into a card for the call; the card found is turned back into a
    // place.
    QCOMPARE(place(plateau::la_plus_proche(d.presentes, plateau::carte_en(depuis))), attendue);
}

// No QApplication is built, since these tests create no widgets.
QTEST_APPLESS_MAIN(tst_plateau)
#include "tst_plateau.moc"
