// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "editor/lecture_editeur.h"
#include "editor/regles_editeur.h"
#include "droits_root.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <unistd.h>

namespace {

// Hands out the given numbers in turn, then 0.
Hasard suite(QList<double> valeurs)
{
    // The list sits behind a shared pointer so that every copy of the returned callable draws from
    // the same queue rather than restarting it.
    auto reste = std::make_shared<QList<double>>(std::move(valeurs));
    return [reste]() { return reste->isEmpty() ? 0.0 : reste->takeFirst(); };
}

QByteArray contenu_fichier(const QString& chemin)
{
    QFile f(chemin);
    // A file that cannot be opened reads as an empty array, so the comparison fails instead of the
    // test stopping here.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void creer(const QString& chemin, const QByteArray& octets = "x")
{
    QFile f(chemin);
    // A failed QVERIFY here records the failure but returns only from this helper, so the calling
    // test carries on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

} // namespace

class tst_regles_editeur : public QObject {
    Q_OBJECT
private slots:
    void nom_tire_data();
    void nom_tire();
    void nom_jamais_existant();
    void touche_nom_data();
    void touche_nom();
    void completer_data();
    void completer();
    void nom_significatif_data();
    void nom_significatif();
    void nom_possible();
    void echantillons_identiques_data();
    void echantillons_identiques();
    void pages_vides_refermees();
    void aide_trois_lignes();
    void paires_non_relisibles_omises();
    void enregistrer_lecture_seule();
    void enregistrer_dossier_absent();
};

void tst_regles_editeur::nom_tire_data()
{
    // Draws alternate consonant, vowel, consonant, vowel, each picking the 1-based letter
    // round(draw * 20 + 1) or round(draw * 6 + 1), and the caption becomes the extension; four
    // zeros give position 1 twice over, B then A, hence "BABA.ZUM".
    QTest::addColumn<QList<double>>("tirages");
    QTest::addColumn<QString>("nom");
    QTest::addRow("lowest") << QList<double> { 0, 0, 0, 0 } << "BABA.ZUM";
    // 0.999 rounds to the last letter: P and A, each counted twice in its list.
    QTest::addRow("highest") << QList<double> { 0.999, 0.999, 0.999, 0.999 } << "PAPA.ZUM";
    // round(0.5 * 20 + 1) = 11: N; round(0.5 * 6 + 1) = 4: O.
    QTest::addRow("middle") << QList<double> { 0.5, 0.5, 0.5, 0.5 } << "NONO.ZUM";
    // 0.024 * 20 + 1 = 1.48 rounds to 1, 0.026 * 20 + 1 = 1.52 to 2; 0.08 * 6 + 1 = 1.48 to 1,
    // 0.09 * 6 + 1 = 1.54 to 2.
    QTest::addRow("rounding to the nearest") << QList<double> { 0.024, 0.08, 0.026, 0.09 } << "BACE.ZUM";
}

void tst_regles_editeur::nom_tire()
{
    QFETCH(QList<double>, tirages);
    QTemporaryDir dossier;
    // The folder is empty, so the first name drawn is the one returned.
    QTEST(tirer_nom(dossier.path(), QStringLiteral("ZUM"), suite(tirages)), "nom");
}

void tst_regles_editeur::nom_jamais_existant()
{
    QTemporaryDir dossier;
    creer(dossier.filePath("BABA.ZUM"));
    // In other capitals the name is taken all the same.
    creer(dossier.filePath("nono.zum"));
    // The first four draws give BABA.ZUM, taken; the next four give NONO.ZUM, taken through
    // "nono.zum"; only the last four, PAPA.ZUM, are free.
    const QString nom = tirer_nom(dossier.path(), QStringLiteral("ZUM"),
        suite({ 0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5, 0.999, 0.999, 0.999, 0.999 }));
    QCOMPARE(nom, QStringLiteral("PAPA.ZUM"));

    // A chance that always gives the same taken name still ends with a free one.
    const QString autre = tirer_nom(dossier.path(), QStringLiteral("ZUM"), []() { return 0.0; });
    // BABE.ZUM differs from the taken BABA.ZUM only in its last letter, the E at vowel position 2.
    QCOMPARE(autre, QStringLiteral("BABE.ZUM"));
}

void tst_regles_editeur::touche_nom_data()
{
    // Letters are kept in capitals, digits, underscore, point and backspace pass, and the other
    // keys tried here, the accented letter included, become the null character, shown as an empty
    // string.
    QTest::addColumn<QString>("touche");
    QTest::addColumn<QString>("gardee");
    QTest::addRow("small letter") << "a"
                                  << "A";
    QTest::addRow("capital") << "Z"
                             << "Z";
    QTest::addRow("digit") << "7"
                           << "7";
    QTest::addRow("underscore") << "_"
                                << "_";
    QTest::addRow("point") << "."
                           << ".";
    QTest::addRow("backspace") << "\b"
                               << "\b";
    QTest::addRow("space") << " "
                           << "";
    QTest::addRow("enter") << "\r"
                           << "";
    QTest::addRow("accented letter") << QString::fromUtf8("é") << "";
    QTest::addRow("slash") << "/"
                           << "";
    QTest::addRow("dash") << "-"
                          << "";
}

void tst_regles_editeur::touche_nom()
{
    QFETCH(QString, touche);
    const QChar c = filtrer_touche_nom(touche[0]);
    // A null character is turned into an empty string to compare with the rows that expect nothing
    // kept.
    QTEST(c.isNull() ? QString() : QString(c), "gardee");
}

void tst_regles_editeur::completer_data()
{
    // ".ZUM" is added when the trimmed name has no extension or ends in a bare point, so
    // "ANIMAUX." gives "ANIMAUX.ZUM", not a double point; a name of blanks only gives the empty
    // string.
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<QString>("nom");
    QTest::addRow("no extension") << "ANIMAUX"
                                  << "ANIMAUX.ZUM";
    QTest::addRow("own extension kept") << "ANIMAUX.TXT"
                                        << "ANIMAUX.TXT";
    QTest::addRow("final point") << "ANIMAUX."
                                 << "ANIMAUX.ZUM";
    QTest::addRow("blanks at the ends") << "  A1  "
                                        << "A1.ZUM";
    QTest::addRow("empty") << "   "
                           << "";
}

void tst_regles_editeur::completer()
{
    QFETCH(QString, saisie);
    QTEST(completer_nom(saisie, QStringLiteral("ZUM")), "nom");
    // A pasted name loses what cannot be typed.
    QCOMPARE(filtrer_nom(QString::fromUtf8("an é/x.zum")), QStringLiteral("ANX.ZUM"));
}

void tst_regles_editeur::nom_significatif_data()
{
    QTest::addColumn<QString>("saisie");
    // A name is accepted only when, after trimming, the part before its first point holds a letter
    // or digit: "_.ZUM" and ".A" are refused while "1.ZUM" and "CHATS." pass.
    QTest::addColumn<bool>("accepte");
    // "." and ".." would be saved as the hidden files ".ZUM" and "..ZUM".
    QTest::addRow("point") << "." << false;
    QTest::addRow("two points") << ".." << false;
    QTest::addRow("extension alone") << ".ZUM" << false;
    QTest::addRow("point first") << ".A" << false;
    QTest::addRow("underscore alone") << "_" << false;
    QTest::addRow("underscore and extension") << "_.ZUM" << false;
    QTest::addRow("letter") << "A" << true;
    QTest::addRow("digit and extension") << "1.ZUM" << true;
    QTest::addRow("blanks around") << "  B_  " << true;
    QTest::addRow("final point") << "CHATS." << true;
}

void tst_regles_editeur::nom_significatif()
{
    QFETCH(QString, saisie);
    QTEST(::nom_significatif(saisie), "accepte");
}

void tst_regles_editeur::nom_possible()
{
    QTemporaryDir dossier;
    const QString neuf = dossier.filePath("NEUF.ZUM");
    // A new name is possible and its trial file is gone afterwards; an existing file is possible
    // and keeps its bytes; a missing parent folder, a path ending in a slash or an existing folder
    // is not.
    QVERIFY(::nom_possible(neuf));
    QVERIFY2(!QFile::exists(neuf), "the trial file must be removed");
    creer(dossier.filePath("VIEUX.ZUM"), "garde");
    QVERIFY(::nom_possible(dossier.filePath("VIEUX.ZUM")));
    QCOMPARE(contenu_fichier(dossier.filePath("VIEUX.ZUM")), QByteArray("garde"));
    QVERIFY(!::nom_possible(dossier.filePath("absent/NOM.ZUM")));
    QVERIFY(!::nom_possible(dossier.path() + QLatin1Char('/')));
    QDir(dossier.path()).mkdir("DOSSIER.ZUM");
    QVERIFY(!::nom_possible(dossier.filePath("DOSSIER.ZUM")));
}

void tst_regles_editeur::echantillons_identiques_data()
{
    QTest::addColumn<QString>("nom");
    const QDir echantillons(QStringLiteral(ZUMI_SOURCES "/exercices"));
    const QStringList noms = echantillons.entryList({ QStringLiteral("*.ZUM") }, QDir::Files);
    // Failing here stops the test at the data stage, so an empty sample folder cannot pass as zero
    // rows.
    QVERIFY(!noms.isEmpty());
    for (const QString& n : noms)
        QTest::addRow("%s", qPrintable(n)) << n;
}

void tst_regles_editeur::echantillons_identiques()
{
    QFETCH(QString, nom);
    const QString source = QStringLiteral(ZUMI_SOURCES "/exercices/") + nom;
    // Each sample is read by the editor's reader with every line placed, written back, and must
    // come out byte for byte the same.
    const auto lu = lire_exercice_editeur_fichier(source);
    QVERIFY(lu);
    QCOMPARE(lu->lignes_non_placees, 0);
    QTemporaryDir dossier;
    const QString copie = dossier.filePath(nom);
    QString erreur;
    QCOMPARE(enregistrer_exercice(copie, lu->contenu, &erreur), Enregistrement::Fait);
    QCOMPARE(contenu_fichier(copie), contenu_fichier(source));
}

void tst_regles_editeur::pages_vides_refermees()
{
    const ContenuExercice c
        = lire_exercice(QByteArray("T\r\n-----\r\na|b\r\n-----\r\n-----\r\n\r\nc|d\r\n-----\r\n"));
    // The page between two separators is empty and is dropped along with the blank line; each kept
    // page ends with "-----" and the lines "@P0", "@G1", "@T1" close the listing.
    QCOMPARE(lignes_exercice(c), QStringList({ "T", "a|b", "-----", "c|d", "-----", "@P0", "@G1", "@T1" }));
}

void tst_regles_editeur::aide_trois_lignes()
{
    ContenuExercice c = lire_exercice(QByteArray("T\r\n"));
    c.aide = QStringLiteral("un\n\ntrois");
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("AIDE.ZUM");
    QCOMPARE(enregistrer_exercice(chemin, c), Enregistrement::Fait);
    const auto relu = lire_exercice_fichier(chemin);
    QVERIFY(relu);
    // The help's "\n" breaks come back as "\r\n", the empty middle line kept.
    QCOMPARE(relu->aide, QStringLiteral("un\r\n\r\ntrois"));
}

void tst_regles_editeur::paires_non_relisibles_omises()
{
    // For a title-only input this relies on lire_exercice giving at least two pages, the first
    // with four or more rows.
    ContenuExercice c = lire_exercice(QByteArray("T\r\n"));
    c.pages[0][0] = QStringLiteral("@Aaide|x");
    c.pages[0][1] = QStringLiteral("---|x");
    c.pages[0][2] = QStringLiteral("||x");
    c.pages[0][3] = QStringLiteral("a|b");
    c.pages[1][0] = QStringLiteral("@P2|x");
    // Rows whose left side starts with "@" or "---" or is empty are dropped, so only "a|b" stays
    // and the second page adds nothing, not even a separator.
    QCOMPARE(lignes_exercice(c), QStringList({ "T", "a|b", "-----", "@P0", "@G1", "@T1" }));
}

void tst_regles_editeur::enregistrer_lecture_seule()
{
    // The user's own right counts, not the owner's write bit: root writes any file.
    PASSER_SI_ROOT();
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("PROTEGE.ZUM");
    creer(chemin, "ancien\r\n");
    // Every write bit is removed, so the save must be refused as read-only and the old bytes stay.
    QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const ContenuExercice c = lire_exercice(QByteArray("Nouveau\r\na|b\r\n"));
    QCOMPARE(enregistrer_exercice(chemin, c), Enregistrement::LectureSeule);
    QCOMPARE(contenu_fichier(chemin), QByteArray("ancien\r\n"));
}

void tst_regles_editeur::enregistrer_dossier_absent()
{
    QTemporaryDir dossier;
    const ContenuExercice c = lire_exercice(QByteArray("T\r\na|b\r\n"));
    QString erreur;
    // A missing parent folder makes the save fail and fills in the error text.
    QCOMPARE(enregistrer_exercice(dossier.filePath("absent/X.ZUM"), c, &erreur), Enregistrement::Echec);
    QVERIFY(!erreur.isEmpty());
}

QTEST_GUILESS_MAIN(tst_regles_editeur)
#include "tst_regles_editeur.moc"
