// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The main window's pupils: clicks on their cells, deletion, the password keys, the roads
// to the exercises and to the results, quitting.
#include "common/global.h"
#include "accueil/choix_elv.h"
#include "platform/echelle.h"

#include "banc_choix_elv.h"

#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

// Exercises Choix_elv's named cells from group 0 of classe_type(): clicks with each button, Delete
// and Ctrl+Z, F5 and F6, the password prompts on the way to results and exercises, and quitting.
// Each test writes the group, any parameters from ecrire_parametres and any results files under
// inst.bilan(), then calls demarrer, so the window starts with those files in place. A Repondeur
// answers the dialogs that a key or click opens, and its vus list is compared with the texts
// expected. The cell's aspect, colours, selection index and the group file bytes are checked
// afterwards.
class TstChoixElvEleves : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void clics_data();
    void clics();
    void suppression_data();
    void suppression();
    void suppression_pendant_saisie_data();
    void suppression_pendant_saisie();
    void touches_mot_passe_data();
    void touches_mot_passe();
    void resultats_mot_passe_eleve_data();
    void resultats_mot_passe_eleve();
    void exercice_mot_passe_eleve_data();
    void exercice_mot_passe_eleve();
    void quitter_avec_bilan_du_jour();

private:
    // One state object shared by every window and dialog in these tests. This class never resets
    // it between tests, so mode_mot_passe and num_classe come from whatever the latest demarrer
    // set.
    EtatCommun etat;
};

void TstChoixElvEleves::initTestCase()
{
    // Qt calls this once before the first test, so the setup is in place before any window is
    // built.
    initialiser_banc();
}

// A first click on a pupil selects it. A second click on the selected cell then depends on the
// button: left starts the road to an exercise, while right or middle goes to the results, giving
// "#310" with no results file and the "bilan" window when one exists. Any click on an empty cell
// opens the name box.
void TstChoixElvEleves::clics_data()
{
    QTest::addColumn<int>("cellule");
    QTest::addColumn<bool>("choisie_avant"); // clicked once with the left button first
    QTest::addColumn<int>("bouton");
    QTest::addColumn<bool>("double_clic");
    QTest::addColumn<bool>("resultats"); // the pupil has a results file
    QTest::addColumn<Aspect>("aspect");
    QTest::addColumn<int>("choisi");
    QTest::addColumn<QStringList>("vus");
    QTest::addColumn<bool>("route"); // the road to an exercise opened

    // Short names so the rows stay readable. The buttons are stored as int, because the column
    // type is int.
    const int g = Qt::LeftButton, d = Qt::RightButton, m = Qt::MiddleButton;
    QTest::addRow("empty, left: name box")
        << 10 << false << g << false << false << Aspect::Vide << 10 << QStringList {} << false;
    QTest::addRow("empty, right: name box")
        << 10 << false << d << false << false << Aspect::Vide << 10 << QStringList {} << false;
    QTest::addRow("pupil, left: selected")
        << 2 << false << g << false << false << Aspect::Choisi << 2 << QStringList {} << false;
    QTest::addRow("pupil, right: selected")
        << 2 << false << d << false << false << Aspect::Choisi << 2 << QStringList {} << false;
    QTest::addRow("selected, left: exercise")
        << 2 << true << g << false << false << Aspect::Eleve << -1 << QStringList {} << true;
    QTest::addRow("selected, right, no results")
        << 2 << true << d << false << false << Aspect::Eleve << -1 << QStringList { "#310" } << false;
    QTest::addRow("selected, middle, no results")
        << 2 << true << m << false << false << Aspect::Eleve << -1 << QStringList { "#310" } << false;
    QTest::addRow("selected, right, results")
        << 2 << true << d << false << true << Aspect::Eleve << -1 << QStringList { "bilan" } << false;
    QTest::addRow("pupil, double-click: exercise")
        << 3 << false << g << true << false << Aspect::Eleve << -1 << QStringList {} << true;
}

void TstChoixElvEleves::clics()
{
    QFETCH(int, cellule);
    QFETCH(bool, choisie_avant);
    QFETCH(int, bouton);
    QFETCH(bool, double_clic);
    QFETCH(bool, resultats);
    QFETCH(Aspect, aspect);
    QFETCH(int, choisi);
    QFETCH(QStringList, vus);
    QFETCH(bool, route);
    Installation inst;
    inst.groupe(0, classe_type());
    if (resultats)
        inst.ecrire(inst.bilan() + nom_fichier_resultats(QStringLiteral("ZUM"), 0, cellule), "r\r\n");
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));
    EtiquetteBouton* c = f.btn_nom[cellule];

    if (choisie_avant) {
        QTest::mouseClick(c, Qt::LeftButton);
        QCOMPARE(f.aspect(cellule), Aspect::Choisi);
    }
    {
        // The exercise road and the results window are other windows: close whatever opens.
        Repondeur r({}, true);
        if (double_clic)
            QTest::mouseDClick(c, Qt::LeftButton);
        else
            QTest::mouseClick(c, Qt::MouseButton(bouton));
        // The road to an exercise opens windows of its own: only the boxes of this window count.
        // A click that starts the road must reach the chooser or the exercise itself.
        if (route)
            QVERIFY2(r.vus.contains(QStringLiteral("ouvrir")) || r.vus.contains(QStringLiteral("exercice")),
                qPrintable(r.vus.join(QLatin1String(", "))));
        // Once the road's own windows are taken out, only the boxes this window opened are left to
        // compare with the row.
        QStringList vus_ici = r.vus;
        vus_ici.removeAll(QStringLiteral("ouvrir"));
        vus_ici.removeAll(QStringLiteral("exercice"));
        QCOMPARE(vus_ici, textes(etat, vus));
    }
    QCOMPARE(f.aspect(cellule), aspect);
    QCOMPARE(f.eleve_choisi, choisi);
    QCOMPARE(f.saisie_ouverte(), aspect == Aspect::Vide);
    // The row is chosen by the Aspect's integer value, so this table depends on the order of
    // Aspect's enumerators.
    const int couleurs[3][2] = { { 8, 15 }, { 1, 15 }, { 11, 1 } };
    QCOMPARE(fond(c), echelle::couleur(couleurs[int(aspect)][0]));
    QCOMPARE(encre(c), echelle::couleur(couleurs[int(aspect)][1]));
    if (aspect == Aspect::Choisi) {
        // Every Choisi row clicks cell 2, the pupil Chloé, so the results file name is built from
        // cell 2.
        QCOMPARE(etat.nom_eleve, QStringLiteral("Chloé"));
        QCOMPARE(etat.fichier_resultats, QStringLiteral("ZUM_0002.DAT"));
    }
    // Whatever road was taken, the window's panels are visible again when it returns.
    QVERIFY(f.support_noms->isVisible());
    QVERIFY(f.support_titre->isVisible());
}

void TstChoixElvEleves::suppression_data()
{
    QTest::addColumn<bool>("confirmer");
    QTest::addColumn<bool>("avec_resultats");
    QTest::addColumn<bool>("effacer_resultats");
    QTest::addColumn<QStringList>("vus");

    const QString question = QStringLiteral("#153");
    const QString resultats = QStringLiteral("#158");
    QTest::addRow("refused") << false << true << false << QStringList { question };
    QTest::addRow("no results files") << true << false << false << QStringList { question };
    QTest::addRow("results deleted too") << true << true << true << QStringList { question, resultats };
    QTest::addRow("results kept") << true << true << false << QStringList { question, resultats };
}

namespace {
// Returns an empty array when the file cannot be opened, so a missing file never compares equal to
// "r\r\n".
QByteArray octets_du_fichier(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// Deletes selected cell 3 (Dédé) with the Delete key. Its results files go only if the second
// question is answered Yes, the results file of cell 4 is never touched, and Ctrl+Z must bring
// everything back.
void TstChoixElvEleves::suppression()
{
    QFETCH(bool, confirmer);
    QFETCH(bool, avec_resultats);
    QFETCH(bool, effacer_resultats);
    QFETCH(QStringList, vus);
    Installation inst;
    inst.groupe(0, classe_type());
    // Two files ending in _0003 with different prefixes and case. Both count as pupil 3's and are
    // kept or deleted together.
    const QStringList siens { "ZUM_0003.DAT", "abc_0003.dat" };
    if (avec_resultats)
        for (const QString& nom : siens)
            inst.ecrire(inst.bilan() + nom, "r\r\n");
    inst.ecrire(inst.bilan() + "ZUM_0004.DAT", "r\r\n");
    const QByteArray avant = inst.fichier_groupe(0);
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));

    QTest::mouseClick(f.btn_nom[3], Qt::LeftButton);
    {
        Repondeur r({ Repondeur::bouton(confirmer ? QMessageBox::Yes : QMessageBox::No),
            Repondeur::bouton(effacer_resultats ? QMessageBox::Yes : QMessageBox::No) });
        QTest::keyClick(&f, Qt::Key_Delete);
        QCOMPARE(r.vus, textes(etat, vus));
    }
    const QByteArray apres = inst.fichier_groupe(0);
    // The file keeps its size. Only bytes 54 to 71 may change, and they are blanked to spaces when
    // the deletion is confirmed.
    QCOMPARE(apres.size(), 792);
    QCOMPARE(apres.left(54), avant.left(54));
    QCOMPARE(apres.mid(72), avant.mid(72));
    QCOMPARE(apres.mid(54, 18), confirmer ? QByteArray(18, ' ') : avant.mid(54, 18));
    QCOMPARE(f.btn_nom[3]->text(), confirmer ? QString() : QStringLiteral("Dédé"));
    QCOMPARE(f.aspect(3), confirmer ? Aspect::Vide : Aspect::Choisi);
    // A confirmed deletion leaves no selection. A refused one keeps cell 3 selected.
    QCOMPARE(f.eleve_choisi, confirmer ? -1 : 3);
    for (const QString& nom : siens)
        QCOMPARE(QFile::exists(inst.bilan() + nom), avec_resultats && !effacer_resultats);
    QVERIFY(QFile::exists(inst.bilan() + "ZUM_0004.DAT"));

    // Ctrl+Z puts back what was removed, the results deleted with the pupil included, once.
    for (int fois = 0; fois < 2; ++fois) {
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(inst.fichier_groupe(0), avant);
        QCOMPARE(f.btn_nom[3]->text(), QStringLiteral("Dédé"));
        for (const QString& nom : siens) {
            QCOMPARE(QFile::exists(inst.bilan() + nom), avec_resultats);
            if (avec_resultats)
                QCOMPARE(octets_du_fichier(inst.bilan() + nom), QByteArray("r\r\n"));
        }
    }
}

void TstChoixElvEleves::suppression_pendant_saisie_data()
{
    QTest::addColumn<bool>("confirmer");
    QTest::addRow("confirmed: box closed, nothing written from it") << true;
    QTest::addRow("refused: the box stays") << false;
}

// Delete is pressed inside the name box after typing "Abc" into empty cell 7, and exactly one
// question must appear. Confirming closes the box and clears it. Refusing keeps the box and its
// text, and a later Return still writes "Abc".
void TstChoixElvEleves::suppression_pendant_saisie()
{
    QFETCH(bool, confirmer);
    Installation inst;
    inst.groupe(0, classe_type());
    const QByteArray avant = inst.fichier_groupe(0);
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));

    QTest::mouseClick(f.btn_nom[7], Qt::LeftButton);
    QTest::keyClicks(f.saisie_nom, "Abc");
    {
        Repondeur r({ Repondeur::bouton(confirmer ? QMessageBox::Yes : QMessageBox::No) });
        QTest::keyClick(f.saisie_nom, Qt::Key_Delete);
        QVERIFY(r.toutes_donnees());
        QCOMPARE(r.vus.size(), 1);
    }
    QCOMPARE(f.saisie_ouverte(), !confirmer);
    QCOMPARE(f.saisie_nom->text(), confirmer ? QString() : QStringLiteral("Abc"));
    QCOMPARE(f.eleve_choisi, confirmer ? -1 : 7);
    QCOMPARE(inst.fichier_groupe(0), avant);
    if (!confirmer) {
        QTest::keyClick(f.saisie_nom, Qt::Key_Return);
        QCOMPARE(inst.fiche(0, 7), fiche("Abc"));
    }
}

// fond and encre are colour indices passed to echelle::couleur. In mode 0, each key only gives a
// message. In mode 1, F5 accepts "ABC" for "abc", so case does not matter, and shows cell 1's
// password "xy". F6 with the right answer clears the stored password.
void TstChoixElvEleves::touches_mot_passe_data()
{
    QTest::addColumn<bool>("avec_mot_passe"); // the group has a teacher password "abc" (mode 1)
    QTest::addColumn<int>("touche");
    QTest::addColumn<QString>("reponse"); // typed into the password box (mode 1)
    QTest::addColumn<QString>("texte"); // shown by cell 1
    QTest::addColumn<int>("fond");
    QTest::addColumn<int>("encre");
    QTest::addColumn<QString>("mot_passe"); // password of record 1 afterwards

    QTest::addRow("F5, mode 0: message")
        << false << int(Qt::Key_F5) << QString() << "Bruno" << 11 << 1 << "xy";
    QTest::addRow("F6, mode 0: message")
        << false << int(Qt::Key_F6) << QString() << "Bruno" << 11 << 1 << "xy";
    QTest::addRow("F5, mode 1: password shown") << true << int(Qt::Key_F5) << "ABC"
                                                << "xy" << 4 << 14 << "xy";
    QTest::addRow("F5, mode 1, wrong password") << true << int(Qt::Key_F5) << "abd"
                                                << "Bruno" << 11 << 1 << "xy";
    QTest::addRow("F6, mode 1: password erased") << true << int(Qt::Key_F6) << "abc"
                                                 << "Bruno" << 11 << 1 << "";
    QTest::addRow("F6, mode 1, wrong password") << true << int(Qt::Key_F6) << ""
                                                << "Bruno" << 11 << 1 << "xy";
}

void TstChoixElvEleves::touches_mot_passe()
{
    QFETCH(bool, avec_mot_passe);
    QFETCH(int, touche);
    QFETCH(QString, reponse);
    QFETCH(QString, texte);
    QFETCH(int, fond);
    QFETCH(int, encre);
    QFETCH(QString, mot_passe);
    Installation inst;
    inst.groupe(0, classe_type());
    if (avec_mot_passe)
        QVERIFY(ecrire_parametres(inst.groupes(), 0,
            { QStringLiteral("CE1"), true, QStringLiteral("abc"), false }, QStringLiteral("Classe")));
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));
    // Parameters whose last flag is false give mode 1 here, while the later tests with true get
    // mode 2.
    QCOMPARE(etat.mode_mot_passe, avec_mot_passe ? 1 : 0);

    QTest::mouseClick(f.btn_nom[1], Qt::LeftButton);
    {
        // Mode 0 opens no prompt, only a message closed with Ok. Mode 1 answers the password
        // prompt with the row's text.
        Repondeur r({ avec_mot_passe ? Repondeur::saisie(reponse) : Repondeur::bouton(QMessageBox::Ok) });
        QTest::keyClick(&f, Qt::Key(touche));
        QVERIFY(r.toutes_donnees());
        if (!avec_mot_passe)
            QCOMPARE(r.vus, QStringList { etat.texte_caption(touche == Qt::Key_F5 ? 169 : 168) });
    }
    QCOMPARE(f.btn_nom[1]->text(), texte);
    // The :: prefix reaches the free functions, because the fetched ints fond and encre hide their
    // names here.
    QCOMPARE(::fond(f.btn_nom[1]), echelle::couleur(fond));
    QCOMPARE(::encre(f.btn_nom[1]), echelle::couleur(encre));
    QCOMPARE(inst.fiche(0, 1), fiche("Bruno", mot_passe));

    // Only the row that showed the password goes on: a second press of the same key puts the name
    // back.
    if (texte == QLatin1String("xy")) {
        // Pressed again: the name comes back, white on red until the selection changes.
        QTest::keyClick(&f, Qt::Key(touche));
        QCOMPARE(f.btn_nom[1]->text(), QStringLiteral("Bruno"));
        QCOMPARE(::fond(f.btn_nom[1]), echelle::couleur(4));
        QCOMPARE(::encre(f.btn_nom[1]), echelle::couleur(15));
        QTest::mouseClick(f.btn_nom[2], Qt::LeftButton);
        QCOMPARE(f.aspect(1), Aspect::Eleve);
    }
}

void TstChoixElvEleves::resultats_mot_passe_eleve_data()
{
    QTest::addColumn<int>("cellule");
    QTest::addColumn<QString>("reponse");
    QTest::addColumn<bool>("bilan_montre");
    QTest::addColumn<QByteArray>("fiche_apres");

    // Mode 2, with teacher password "prof". Bruno (cell 1) already has "xy", and Chloé (cell 2)
    // has none, so her first non-empty answer becomes her password. An empty answer stores nothing
    // and opens nothing.
    QTest::addRow("own password, other case") << 1 << "XY" << true << fiche("Bruno", "xy");
    QTest::addRow("teacher password") << 1 << "Prof" << true << fiche("Bruno", "xy");
    QTest::addRow("wrong password") << 1 << "xz" << false << fiche("Bruno", "xy");
    QTest::addRow("first password chosen") << 2 << "k9" << true << fiche(QStringLiteral("Chloé"), "k9");
    QTest::addRow("first password, empty answer") << 2 << "" << false << fiche(QStringLiteral("Chloé"));
    // Only the pupil's own password or the group's teacher password open his results.
    QTest::addRow("master password") << 1 << "tuvale" << false << fiche("Bruno", "xy");
}

// A right-click on the selected cell, which has a results file, goes to the results through the
// password prompt. vus holds two entries only when "bilan" was shown after it, and value(1) gives
// an empty string otherwise. The selection is cleared either way.
void TstChoixElvEleves::resultats_mot_passe_eleve()
{
    QFETCH(int, cellule);
    QFETCH(QString, reponse);
    QFETCH(bool, bilan_montre);
    QFETCH(QByteArray, fiche_apres);
    Installation inst;
    inst.groupe(0, classe_type());
    QVERIFY(ecrire_parametres(inst.groupes(), 0,
        { QStringLiteral("CE1"), true, QStringLiteral("prof"), true }, QStringLiteral("Classe")));
    inst.ecrire(inst.bilan() + nom_fichier_resultats(QStringLiteral("ZUM"), 0, cellule), "r\r\n");
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));
    QCOMPARE(etat.mode_mot_passe, 2);

    QTest::mouseClick(f.btn_nom[cellule], Qt::LeftButton);
    {
        Repondeur r({ Repondeur::saisie(reponse) }, true);
        QTest::mouseClick(f.btn_nom[cellule], Qt::RightButton);
        QCOMPARE(r.vus.size(), bilan_montre ? 2 : 1);
        QCOMPARE(r.vus.value(1), bilan_montre ? QStringLiteral("bilan") : QString());
    }
    QCOMPARE(inst.fiche(0, cellule), fiche_apres);
    QCOMPARE(f.eleve_choisi, -1);
}

// The first prompt is "#159" for a pupil who already has a password and "#161" for one who does
// not yet. Only an accepted answer lets the road go on and hide the panels.
void TstChoixElvEleves::exercice_mot_passe_eleve_data()
{
    QTest::addColumn<int>("cellule");
    QTest::addColumn<QString>("reponse");
    QTest::addColumn<QString>("invite"); // caption of the first prompt
    QTest::addColumn<bool>("panneaux_caches"); // the road went on to the exercises
    QTest::addColumn<QByteArray>("fiche_apres");

    QTest::addRow("own password") << 1 << "XY"
                                  << "#159" << true << fiche("Bruno", "xy");
    QTest::addRow("wrong password") << 1 << "xz"
                                    << "#159" << false << fiche("Bruno", "xy");
    QTest::addRow("first password chosen and stored")
        << 2 << "k9"
        << "#161" << true << fiche(QStringLiteral("Chloé"), "k9");
    QTest::addRow("first password, empty answer") << 2 << ""
                                                  << "#161" << false << fiche(QStringLiteral("Chloé"));
}

// A left-click on the selected cell starts the exercise road through the pupil's password prompt.
// A timer notes whether both panels were ever hidden while the dialogs ran.
void TstChoixElvEleves::exercice_mot_passe_eleve()
{
    QFETCH(int, cellule);
    QFETCH(QString, reponse);
    QFETCH(QString, invite);
    QFETCH(bool, panneaux_caches);
    QFETCH(QByteArray, fiche_apres);
    Installation inst;
    inst.groupe(0, classe_type());
    QVERIFY(ecrire_parametres(inst.groupes(), 0,
        { QStringLiteral("CE1"), true, QStringLiteral("prof"), true }, QStringLiteral("Classe")));
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));

    QTest::mouseClick(f.btn_nom[cellule], Qt::LeftButton);
    bool caches = false;
    {
        Repondeur r({ Repondeur::saisie(reponse) }, true);
        // Whatever window the road opens after the prompt, the panels are hidden behind it.
        QTimer espion;
        // The timer fires every 2 ms inside the dialogs' event loops. caches is set the first time
        // both panels are found hidden, and it is never cleared again.
        QObject::connect(&espion, &QTimer::timeout, [&]() {
            if (!f.support_noms->isVisible() && !f.support_titre->isVisible())
                caches = true;
        });
        espion.start(2);
        QTest::mouseClick(f.btn_nom[cellule], Qt::LeftButton);
        // The caption number is taken from the "#n" text, so "#159" is compared with
        // texte_caption(159).
        QCOMPARE(r.vus.value(0), etat.texte_caption(invite.mid(1).toInt()));
        QCOMPARE(r.vus.size() > 1, panneaux_caches);
    }
    QCOMPARE(caches, panneaux_caches);
    QCOMPARE(inst.fiche(0, cellule), fiche_apres);
    // After the road, the panels are shown again, no pupil is selected and the cell is back to a
    // plain pupil, whatever the answer was.
    QVERIFY(f.support_noms->isVisible() && f.support_titre->isVisible());
    QCOMPARE(f.eleve_choisi, -1);
    QCOMPARE(f.aspect(cellule), Aspect::Eleve);
}

// With a bilan.rtf in the results folder, quitting shows a single "bilanjr" window. Once
// Repondeur::fermer closes it, the main window ends up hidden.
void TstChoixElvEleves::quitter_avec_bilan_du_jour()
{
    Installation inst;
    inst.groupe(0, Eleves {});
    inst.ecrire(inst.bilan() + "bilan.rtf", "{\\rtf1}");
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));
    {
        Repondeur r({ Repondeur::fermer() });
        QTest::mouseClick(f.btn_quitter, Qt::LeftButton);
        QCOMPARE(r.vus, QStringList { "bilanjr" });
    }
    QVERIFY(!f.isVisible());
}

QTEST_MAIN(TstChoixElvEleves)
#include "tst_choix_elv_eleves.moc"
