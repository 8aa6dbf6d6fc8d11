// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "editor/lecture_editeur.h"
#include "exercise/fichier_exercice.h"
#include "paires.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Fixture directory, built by joining the ZUMI_DONNEES_TEST string literal with the subfolder at
// compile time; each fixture name is appended to it.
const QString dossier = QStringLiteral(ZUMI_DONNEES_TEST "/exercise/");

// Selects the reader used by lire: Fenetre calls charger_exercice_fichier, while Editeur and
// EditeurDos call lire_exercice_fichier, whose second argument is true only for EditeurDos.
enum Lecteur { Fenetre, Editeur, EditeurDos };

// Builds expected entries "page.line=text" for the indices de..a, filling modele's %1 with the
// index and numbering lines from premiere_ligne. For example, numerotees("g%1|d%1", 1, 2, 3, 5)
// gives "1.5=g2|d2" and "1.6=g3|d3"; if de > a the list is empty.
QStringList numerotees(const QString& modele, int page, int de, int a, int premiere_ligne = 1)
{
    QStringList l;
    for (int i = de; i <= a; ++i)
        l << QStringLiteral("%1.%2=").arg(page).arg(premiere_ligne + i - de) + modele.arg(i);
    return l;
}

// Aborts the whole run with qFatal when the reader returns no value, so a missing fixture cannot
// pass as an empty exercise.
ContenuExercice lire(const QString& fichier, int lecteur)
{
    const QString chemin = dossier + fichier;
    const auto c = lecteur == Fenetre ? charger_exercice_fichier(chemin)
                                      : lire_exercice_fichier(chemin, lecteur == EditeurDos);
    if (!c)
        qFatal("fixture missing: %s", qPrintable(chemin));
    return *c;
}

} // namespace

class tst_fichier_exercice : public QObject {
    Q_OBJECT
private slots:
    void lecteurs_data();
    void lecteurs();
    void source_octets();
    void fichier_absent();
    void decoupage_data();
    void decoupage();
    void paire_editeur_data();
    void paire_editeur();
    void ecriture_octets();
    void aller_retour();
};

// Each row names a fixture and a reader and lists the whole expected result; window and editor
// rows for the same file differ only where the two readers are meant to disagree.
void tst_fichier_exercice::lecteurs_data()
{
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<int>("lecteur");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QStringList>("lignes");
    QTest::addColumn<int>("total"); // -1: the editor keeps none
    QTest::addColumn<bool>("a_aide");
    QTest::addColumn<QString>("aide");
    QTest::addColumn<QString>("consigne");
    QTest::addColumn<int>("police");
    QTest::addColumn<bool>("gras");
    QTest::addColumn<int>("taille");

    // Editor rows put -1 in total, so lecteurs skips the total_paires comparison for them.
    const QStringList chat { "1.1=chat|cat" };
    QTest::addRow("fenetre: one pair, settings")
        << "base.ZUM" << int(Fenetre) << "Animaux" << chat << 1 << false << ""
        << "" << 1 << false << 2;
    QTest::addRow("fenetre: no final break")
        << "sans_fin.ZUM" << int(Fenetre) << "Animaux" << chat << 1 << false << ""
        << "" << 1 << false << 2;
    QTest::addRow("editeur: one pair, settings")
        << "base.ZUM" << int(Editeur) << "Animaux" << chat << -1 << false << ""
        << "" << 1 << false << 2;
    QTest::addRow("editeur: no final break")
        << "sans_fin.ZUM" << int(Editeur) << "Animaux" << chat << -1 << false << ""
        << "" << 1 << false << 2;

    const QStringList abc { "1.1=a|b", "1.2=c|d", "2.1=e|f" };
    const QString aide = QStringLiteral("aide un\r\n\r\ntrois");
    // The window gives taille 0 when the file sets none, while the editor row below expects 1;
    // police 0 and gras true match in both.
    QTest::addRow("fenetre: markers anywhere, defaults")
        << "marqueurs.ZUM" << int(Fenetre) << "Marqueurs partout" << abc << 3 << true << aide
        << QStringLiteral("deuxième") << 0 << true << 0;
    QTest::addRow("editeur: markers anywhere, defaults")
        << "marqueurs.ZUM" << int(Editeur) << "Marqueurs partout" << abc << -1 << true << aide
        << QStringLiteral("deuxième") << 0 << true << 1;

    const QStringList ab { "1.1=a|b" };
    // @P12, @G2, @T7: third against last character, "1" against not "0", 7 ignored.
    QTest::addRow("fenetre: @P12 @G2 @T7")
        << "chiffres.ZUM" << int(Fenetre) << "Chiffres" << ab << 1 << false << ""
        << "" << 1 << false << 0;
    // Same file as above, but the editor yields police 2, gras true and taille 1, where the window
    // yields 1, false and 0.
    QTest::addRow("editeur: @P12 @G2 @T7")
        << "chiffres.ZUM" << int(Editeur) << "Chiffres" << ab << -1 << false << ""
        << "" << 2 << true << 1;
    // @T2 then @Tz (not a digit: 0), @P alone, @Gx.
    QTest::addRow("fenetre: letters for digits")
        << "non_chiffres.ZUM" << int(Fenetre) << "Non chiffres" << ab << 1 << false << ""
        << "" << 0 << false << 0;
    QTest::addRow("editeur: letters for digits")
        << "non_chiffres.ZUM" << int(Editeur) << "Non chiffres" << ab << -1 << false << ""
        << "" << 0 << true << 0;

    // Entry 1.2 is absent from the list while 1.3 follows, so the blank line keeps its slot. "2.1=
    // " is stored as a single space, and the window's total of 5 is one more than the four listed
    // entries.
    const QStringList blancs { "1.1=a|b", "1.3=c|d", "2.1= ", "2.2=e|f" };
    QTest::addRow("fenetre: blank lines stored and counted")
        << "blancs.ZUM" << int(Fenetre) << "Blancs" << blancs << 5 << false << ""
        << "" << 0 << true << 0;
    QTest::addRow("editeur: blank lines stored")
        << "blancs.ZUM" << int(Editeur) << "Blancs" << blancs << -1 << false << ""
        << "" << 0 << true << 1;

    // A first line starting with "@C" stays the title and is not read as a consigne, which remains
    // empty.
    QTest::addRow("fenetre: title beginning with @")
        << "titre_arobase.ZUM" << int(Fenetre) << "@Cce n'est pas une consigne" << QStringList() << 0 << false
        << ""
        << "" << 0 << true << 0;
    QTest::addRow("editeur: title beginning with @")
        << "titre_arobase.ZUM" << int(Editeur) << "@Cce n'est pas une consigne" << QStringList() << -1
        << false << ""
        << "" << 0 << true << 1;
    // A title made of dashes is kept as the title rather than read as a page break.
    QTest::addRow("fenetre: title of dashes")
        << "titre_tirets.ZUM" << int(Fenetre) << "-----" << ab << 1 << false << ""
        << "" << 0 << true << 0;

    // 14 lines on page 1: the window keeps 13 (the 14th dropped), the editor keeps 12 as read.
    QTest::addRow("fenetre: 14 lines on a page")
        << "treize.ZUM" << int(Fenetre) << "Treize"
        << numerotees("g%1|d%1", 1, 1, 13) + QStringList { "2.1=x|y" } << 14 << false << ""
        << "" << 0 << true << 0;
    // The window row above expects total 14: the 13 kept lines of page 1 plus x|y, so the dropped
    // 14th line is not counted.
    QTest::addRow("editeur: 14 lines on a page")
        << "treize.ZUM" << int(Editeur) << "Treize"
        << numerotees("g%1|d%1", 1, 1, 12) + QStringList { "2.1=x|y" } << -1 << false << ""
        << "" << 0 << true << 1;

    // Pairs after a 10th break: dropped by both readers (the editor counts them).
    QStringList dix;
    // One pair on each of ten pages, e.g. "3.1=p3|q3" for p = 3.
    for (int p = 1; p <= 10; ++p)
        dix << QStringLiteral("%1.1=p%1|q%1").arg(p);
    // A total of 10 shows the window does not count the pairs past the tenth break.
    QTest::addRow("fenetre: pairs after a 10th break")
        << "onze_pages.ZUM" << int(Fenetre) << "Onze pages" << dix << 10 << false << ""
        << "" << 0 << true << 0;
    QTest::addRow("editeur: pairs after a 10th break")
        << "onze_pages.ZUM" << int(Editeur) << "Onze pages" << dix << -1 << false << ""
        << "" << 0 << true << 1;

    // An empty file still yields an exercise: empty title, no pairs and the same defaults as the
    // other rows.
    QTest::addRow("fenetre: empty file")
        << "vide.ZUM" << int(Fenetre) << "" << QStringList() << 0 << false << ""
        << "" << 0 << true << 0;
    QTest::addRow("editeur: empty file")
        << "vide.ZUM" << int(Editeur) << "" << QStringList() << -1 << false << ""
        << "" << 0 << true << 1;
    // A title with no line end after it is still read.
    QTest::addRow("fenetre: title without line end")
        << "sans_titre_fin.ZUM" << int(Fenetre) << "Seul" << QStringList() << 0 << false << ""
        << "" << 0 << true << 0;

    // EditeurDos passes true to lire_exercice_fichier; the expected title and pair hold accented
    // letters as ordinary QString text.
    QTest::addRow("editeur: DOS file converted")
        << "dos.TXT" << int(EditeurDos) << QStringLiteral("Ecole été")
        << QStringList { QStringLiteral("1.1=chèvre|goat"), "1.2=a/b|c", "1.3=x|y" } << -1 << false << ""
        << "" << 0 << true << 1;
}

// Reads the fixture through lire, then checks the fields one by one against the row's columns.
void tst_fichier_exercice::lecteurs()
{
    QFETCH(QString, fichier);
    QFETCH(int, lecteur);
    const ContenuExercice c = lire(fichier, lecteur);
    QTEST(c.titre, "titre");
    QTEST(paires(c), "lignes");
    // Whatever the file holds, each reader returns a fixed grid of pages_max pages.
    QCOMPARE(c.pages.size(), pages_max);
    // Window pages have lignes_page_lues slots and editor pages paires_max slots, padded even when
    // the file has fewer lines.
    for (const QStringList& page : c.pages)
        QCOMPARE(page.size(), lecteur == Fenetre ? lignes_page_lues : paires_max);
    QFETCH(int, total);
    if (total >= 0)
        QCOMPARE(c.total_paires, total);
    QTEST(c.a_aide, "a_aide");
    QTEST(c.aide, "aide");
    QTEST(c.consigne, "consigne");
    QTEST(c.police, "police");
    QTEST(c.gras, "gras");
    QTEST(c.taille, "taille");
}

// Checks that the QIODevice readers give the same result as the path-based readers for identical
// bytes.
void tst_fichier_exercice::source_octets()
{
    QFile f(dossier + "marqueurs.ZUM");
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    QBuffer tampon;
    tampon.setData(octets);
    QVERIFY(tampon.open(QIODevice::ReadOnly));
    const ContenuExercice depuis_tampon = charger_exercice(tampon);
    const ContenuExercice depuis_fichier = lire(QStringLiteral("marqueurs.ZUM"), Fenetre);
    QCOMPARE(paires(depuis_tampon), paires(depuis_fichier));
    QCOMPARE(depuis_tampon.aide, depuis_fichier.aide);
    QCOMPARE(depuis_tampon.consigne, QStringLiteral("deuxième"));

    // A fresh buffer starts lire_exercice at the first byte, whatever position charger_exercice
    // left tampon at.
    QBuffer tampon2;
    tampon2.setData(octets);
    QVERIFY(tampon2.open(QIODevice::ReadOnly));
    QCOMPARE(paires(lire_exercice(tampon2)), paires(lire(QStringLiteral("marqueurs.ZUM"), Editeur)));
}

void tst_fichier_exercice::fichier_absent()
{
    // A missing file and an empty path both give no value rather than an empty exercise.
    QVERIFY(!charger_exercice_fichier(dossier + "absent.ZUM"));
    QVERIFY(!lire_exercice_fichier(dossier + "absent.ZUM"));
    QVERIFY(!charger_exercice_fichier(QString()));
    // A file name in other capitals is found.
    QVERIFY(charger_exercice_fichier(dossier + "BASE.zum"));

    // Bytes the editor refuses as no text are no exercise for the window either.
    QTemporaryDir tmp;
    // Two byte samples are written to temporary files; the window reader must return no value for
    // each.
    const std::pair<const char*, QByteArray> refuses[] = {
        { "PNG.ZUM", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\r\na|b\r\n", 23) },
        { "UTF16.ZUM", QByteArray("\xff\xfeT\0\r\0\n\0a\0|\0b\0\r\0\n\0", 20) },
    };
    for (const auto& [nom, octets] : refuses) {
        QFile f(tmp.filePath(nom));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(octets);
        f.close();
        // QVERIFY2 reports which sample was accepted.
        QVERIFY2(!charger_exercice_fichier(tmp.filePath(nom)), nom);
    }
    // A UTF-8 signature is not part of the title.
    QFile f(tmp.filePath("SIGNE.ZUM"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A UTF-8 signature, then a title line and one pair, each ending in CRLF.
    f.write("\xEF\xBB\xBFTitre\r\na|b\r\n");
    f.close();
    const std::optional<ContenuExercice> c = charger_exercice_fichier(tmp.filePath("SIGNE.ZUM"));
    QVERIFY(c);
    QCOMPARE(c->titre, QStringLiteral("Titre"));
    // A total of 1 confirms the pair after the title was still read once the signature was
    // skipped.
    QCOMPARE(c->total_paires, 1);
}

// separer_paire splits at the first '|' only and keeps spaces on both sides; a line with no bar
// gives no value. For example, "a|b|c" gives "a" and "b|c".
void tst_fichier_exercice::decoupage_data()
{
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<bool>("barre");
    QTest::addColumn<QString>("gauche");
    QTest::addColumn<QString>("droite");
    QTest::addRow("first bar splits") << "a|b|c" << true << "a"
                                      << "b|c";
    QTest::addRow("space before the bar kept") << "chat |cat" << true << "chat "
                                               << "cat";
    QTest::addRow("empty right") << "a|" << true << "a"
                                 << "";
    QTest::addRow("no bar") << "sans barre" << false << ""
                            << "";
}

void tst_fichier_exercice::decoupage()
{
    QFETCH(QString, ligne);
    QFETCH(bool, barre);
    const auto p = separer_paire(ligne);
    QCOMPARE(p.has_value(), barre);
    // The halves are only checked when a split was expected and returned.
    if (p) {
        QTEST(p->first, "gauche");
        QTEST(p->second, "droite");
    }
}

// ligne_paire joins a left and right half into one stored line. The left loses only its leading
// spaces and the right is trimmed at both ends ("  cat " becomes "cat"); a blank left or an empty
// right gives an empty string.
void tst_fichier_exercice::paire_editeur_data()
{
    QTest::addColumn<QString>("gauche");
    QTest::addColumn<QString>("droite");
    QTest::addColumn<QString>("ligne");
    QTest::addRow("trailing spaces of the left kept") << "chat  "
                                                      << "  cat "
                                                      << "chat  |cat";
    QTest::addRow("leading spaces of the left lost") << "  chat"
                                                     << "cat"
                                                     << "chat|cat";
    QTest::addRow("blank left drops the pair") << "   "
                                               << "cat"
                                               << "";
    QTest::addRow("empty right drops the pair") << "chat"
                                                << ""
                                                << "";
}

void tst_fichier_exercice::paire_editeur()
{
    QFETCH(QString, gauche);
    QFETCH(QString, droite);
    QTEST(ligne_paire(gauche, droite), "ligne");
}

void tst_fichier_exercice::ecriture_octets()
{
    ContenuExercice c;
    c.titre = QStringLiteral("  Les fêtes € ");
    // A full grid of empty strings, so any page and slot index below is valid.
    c.pages = QList<QStringList>(pages_max, QStringList(paires_max));
    // Page 1 stays empty: page 2 becomes the file's first page.
    c.pages[1][0] = QStringLiteral("noël|Christmas");
    // A space-only entry; the expected bytes show it is not written, and nor is the empty slot
    // [1][2].
    c.pages[1][1] = QStringLiteral(" ");
    c.pages[1][3] = QStringLiteral("été|summer");
    // Index 4 is page 5, so pages 3 and 4 stay empty between the two written pages.
    c.pages[4][0] = QStringLiteral("a|b");
    c.aide = QStringLiteral("Première ligne\r\n\r\ntroisième");
    c.consigne = QStringLiteral("  Relie les mots  ");
    c.police = 2;
    c.gras = false;
    c.taille = 1;

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString chemin = tmp.filePath("FETES.ZUM");
    QString erreur;
    QVERIFY2(ecrire_exercice(chemin, c, &erreur), qPrintable(erreur));
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Title trimmed; each accented letter and the euro sign written as one byte; every line ends
    // with CRLF. Empty pages produce no break line, while each written page is followed by
    // "-----". Every help line gets "@A", including the empty one. The consigne is trimmed after
    // "@C", then come the @P, @G and @T digits.
    const QByteArray attendu = "Les f\xeates \x80\r\n"
                               "no\xebl|Christmas\r\n"
                               "\xe9t\xe9|summer\r\n"
                               "-----\r\n"
                               "a|b\r\n"
                               "-----\r\n"
                               "@APremi\xe8re ligne\r\n"
                               "@A\r\n"
                               "@Atroisi\xe8me\r\n"
                               "@CRelie les mots\r\n"
                               "@P2\r\n"
                               "@G0\r\n"
                               "@T1\r\n";
    QCOMPARE(f.readAll(), attendu);

    // A help text from a text box may end its lines with LF alone.
    c.aide = QStringLiteral("un\ndeux");
    // A consigne of only spaces must produce no "@C" line at all.
    c.consigne = QStringLiteral("   ");
    // lignes_exercice returns the lines to be written without touching a file.
    const QStringList lignes = lignes_exercice(c);
    QVERIFY(lignes.contains(QStringLiteral("@Aun")));
    QVERIFY(lignes.contains(QStringLiteral("@Adeux")));
    QVERIFY(!lignes.contains(QStringLiteral("@C")));

    // A model holding more than ten pages: the file keeps ten, as every reader expects.
    c.pages.append(QStringList { QStringLiteral("onze|eleven") });
    // The eleventh page's pair must not appear among the lines.
    QVERIFY(!lignes_exercice(c).contains(QStringLiteral("onze|eleven")));
}

void tst_fichier_exercice::aller_retour()
{
    // What the editor reads, written and read again by both readers, gives the same exercise.
    ContenuExercice c = lire(QStringLiteral("marqueurs.ZUM"), Editeur);
    // Values that differ from the defaults seen in the marqueurs rows (police 0, gras true, taille
    // 1), so the checks below prove they are written and read back, not just defaulted.
    c.police = 1;
    c.gras = false;
    c.taille = 2;
    QTemporaryDir tmp;
    const QString chemin = tmp.filePath("RETOUR.ZUM");
    QVERIFY(ecrire_exercice(chemin, c));

    const auto editeur = lire_exercice_fichier(chemin);
    const auto fenetre = charger_exercice_fichier(chemin);
    QVERIFY(editeur && fenetre);
    // Both rereads must match the model field by field.
    for (const ContenuExercice& relu : { *editeur, *fenetre }) {
        QCOMPARE(relu.titre, c.titre);
        QCOMPARE(paires(relu), paires(c));
        QCOMPARE(relu.a_aide, true);
        QCOMPARE(relu.aide, c.aide);
        QCOMPARE(relu.consigne, c.consigne);
        QCOMPARE(relu.police, 1);
        QCOMPARE(relu.gras, false);
        QCOMPARE(relu.taille, 2);
    }
    // Three pairs, as in the fixture's 1.1, 1.2 and 2.1 entries.
    QCOMPARE(fenetre->total_paires, 3);

    // Writing it again gives the same bytes.
    const QString chemin2 = tmp.filePath("RETOUR2.ZUM");
    // Rewriting the editor's reread must give identical bytes, so the writer reproduces its own
    // output exactly.
    QVERIFY(ecrire_exercice(chemin2, *editeur));
    QFile a(chemin), b(chemin2);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QCOMPARE(a.readAll(), b.readAll());
}

QTEST_GUILESS_MAIN(tst_fichier_exercice)
#include "tst_fichier_exercice.moc"
