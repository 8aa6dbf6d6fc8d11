// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "accueil/ouvrir.h"
#include "accueil/route.h"

#include "common/boite_saisie.h"
#include "common/c_fic.h"
#include "common/etat_commun.h"
#include "exercise/exercice.h"
#include "groups/liste_exercices.h"
#include "modal.h"
#include "platform/controles.h"
#include "platform/clavier.h"
#include "platform/echelle.h"
#include "platform/garde_clic.h"

#include "etiquettes.h"

#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QtTest>

#include "installation.h"

namespace {

// Fixture for every test here. It sets class 4, a pupil and a results file, which match the fixed
// list name ZUM_04.LST.
struct Installation : InstallationTest {
    Installation()
    {
        etat.num_classe = 4;
        etat.nom_eleve = QStringLiteral("Noé");
        etat.fichier_resultats = QStringLiteral("ZUM_0401.DAT");
    }
    void exercice(const QString& nom, const QString& titre)
    {
        // Each exercise file is a title, one word pair, a separator and three @ lines. A write
        // failure aborts the whole run with qFatal.
        if (!ecrire_lignes(
                etat.chemin_exercices() + nom, { titre, "chat|cat", "-----", "@P0", "@G1", "@T1" }))
            qFatal("cannot write %s", qPrintable(nom));
    }
    void liste(const QStringList& lignes)
    {
        // The list goes in the results folder, under the fixed name for class 4.
        if (!ecrire_lignes(etat.chemin_bilan + "ZUM_04.LST", lignes))
            qFatal("cannot write the list");
    }
};

// What the road showed: the chooser's entries (when it was shown) and the exercise played.
struct Parcours {
    // True only when the chooser window (ouvrir) was seen.
    bool choix_montre = false;
    // Chooser lines in display order, or the entry count in the empty-folder test.
    QStringList entrees;
    QString titre_choix;
    // Title label of the exercise that was started, empty when none was.
    QString exercice_joue;
};

// The clock of the double-click guard, moved by hand.
qint64 instant = 0;

} // namespace

class tst_route : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void mot_passe_data();
    void mot_passe();
    void une_entree_sans_choix_data();
    void une_entree_sans_choix();
    void liste_de_fichiers_manquants();
    void options_d_une_liste_abimee_data();
    void options_d_une_liste_abimee();
    void entrees_qui_ouvrent_data();
    void entrees_qui_ouvrent();
    void dossier_vide();
    void dossier_exercices_autre_casse_data();
    void dossier_exercices_autre_casse();
    void choix_au_clavier();
    void conseils();
    void noms_de_fichiers_entiers_data();
    void noms_de_fichiers_entiers();
    void double_clic_qui_ouvre_data();
    void double_clic_qui_ouvre();
    void rien_de_courant_a_l_ouverture();
    void textes_sans_balises();
};

void tst_route::mot_passe_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("connu");
    QTest::addColumn<QString>("reponse");
    QTest::addColumn<bool>("accepter");
    QTest::addColumn<int>("invite"); // caption of the prompt, 0: no prompt
    QTest::addColumn<int>("verdict");
    QTest::addColumn<QString>("nouveau");
    QTest::addColumn<int>("acces");
    QTest::addColumn<int>("longueur"); // of the prompt
    // Access kinds as ints, so they can be stored in the data columns.
    const int exercice = int(AccesEleve::Exercice), resultats = int(AccesEleve::Resultats);
    // Mode 0 asks nothing: the answer is Accepte and the stored password is left as it was.
    QTest::addRow("no pupil passwords") << 0 << "abc" << QStringLiteral("") << true << 0
                                        << int(MotPasseEleve::Accepte) << "abc" << exercice << 0;
    // Known "aBc  " against typed "ABC" is accepted, so case and trailing spaces are ignored. The
    // prompt holds at most 3 characters here.
    QTest::addRow("right, other case") << 2 << "aBc  " << QStringLiteral("ABC") << true << 159
                                       << int(MotPasseEleve::Accepte) << "aBc  " << exercice << 3;
    // The cancelled row types the right password but rejects the box, and is still refused.
    QTest::addRow("wrong") << 2 << "abc" << QStringLiteral("abd") << true << 159 << int(MotPasseEleve::Refuse)
                           << "abc" << exercice << 3;
    QTest::addRow("cancelled") << 2 << "abc" << QStringLiteral("abc") << false << 159
                               << int(MotPasseEleve::Refuse) << "abc" << exercice << 3;
    // A stored password of only spaces counts as none: prompt 161 asks for a first one, and "Moi"
    // is stored as given.
    QTest::addRow("first password") << 2 << "   " << QStringLiteral("Moi") << true << 161
                                    << int(MotPasseEleve::Nouveau) << "Moi" << exercice << 3;
    // A blank first password is refused and nothing is stored.
    QTest::addRow("first password left empty") << 2 << "" << QStringLiteral("  ") << true << 161
                                               << int(MotPasseEleve::Refuse) << "" << exercice << 3;
    // The teacher password "Prof" opens a pupil's results, never his exercises.
    QTest::addRow("exercise, teacher password") << 2 << "abc" << QStringLiteral("prof") << true << 159
                                                << int(MotPasseEleve::Refuse) << "abc" << exercice << 3;
    // For results, the teacher password "Prof" is accepted in any case, and the prompt allows 20
    // characters.
    QTest::addRow("results, teacher password") << 2 << "abc" << QStringLiteral("PROF") << true << 159
                                               << int(MotPasseEleve::Accepte) << "abc" << resultats << 20;
    QTest::addRow("results, own password") << 2 << "abc " << QStringLiteral("Abc") << true << 159
                                           << int(MotPasseEleve::Accepte) << "abc " << resultats << 20;
    QTest::addRow("results, wrong") << 2 << "abc" << QStringLiteral("abd") << true << 159
                                    << int(MotPasseEleve::Refuse) << "abc" << resultats << 20;
    // With no stored password, results access still takes the first-password prompt, limited to 3
    // characters.
    QTest::addRow("results, first password") << 2 << "" << QStringLiteral("k9") << true << 161
                                             << int(MotPasseEleve::Nouveau) << "k9" << resultats << 3;
}

void tst_route::mot_passe()
{
    QFETCH(int, mode);
    QFETCH(QString, connu);
    QFETCH(QString, reponse);
    QFETCH(bool, accepter);
    QFETCH(int, invite);
    QFETCH(int, acces);
    QFETCH(int, longueur);
    Installation inst;
    inst.etat.mode_mot_passe = mode;
    inst.etat.mot_passe = QStringLiteral("Prof");

    QString invite_vue;
    bool masque = false;
    int longueur_vue = 0;
    if (invite)
        quand_fenetre<boite_saisie>([&, reponse, accepter](boite_saisie* b) {
            invite_vue = b->Etiqu_comment->text();
            masque = b->saisie_texte->echoMode() == QLineEdit::Password;
            longueur_vue = b->saisie_texte->maxLength();
            b->saisie_texte->setText(reponse);
            accepter ? b->accept() : b->reject();
        });
    // Passed as a copy, because verifier_mot_passe_eleve takes it by reference and replaces it in
    // the Nouveau rows.
    QString mot_passe = connu;
    const MotPasseEleve obtenu = verifier_mot_passe_eleve(inst.etat, nullptr, mot_passe, AccesEleve(acces));
    QTEST(int(obtenu), "verdict");
    QTEST(mot_passe, "nouveau");
    if (invite) {
        QCOMPARE(invite_vue, inst.etat.texte_caption(invite));
        // Only the password prompt, 159, hides what is typed; the first-password prompt 161 shows
        // it.
        QCOMPARE(masque, invite == 159);
        QCOMPARE(longueur_vue, longueur);
    }
}

void tst_route::une_entree_sans_choix_data()
{
    QTest::addColumn<bool>("avec_liste");
    QTest::addColumn<int>("son_avant"); // left by the previous road
    QTest::addColumn<int>("impression_avant");
    QTest::addColumn<int>("son");
    QTest::addColumn<int>("impression");
    // Options line "0   1" gives sound 0 and printing 1. PARTI.ZUM is absent and AUTRE.ZUM is not
    // listed, so one playable entry remains.
    QTest::addRow("list naming one existing file") << true << 1 << 0 << 0 << 1;
    // A group without a list plays with the options of a fresh list, whatever came before.
    QTest::addRow("no list, one file in the folder") << false << 0 << 0 << 1 << 1;
    QTest::addRow("no list, after a road with sound only") << false << 1 << 0 << 1 << 1;
}

void tst_route::une_entree_sans_choix()
{
    QFETCH(bool, avec_liste);
    QFETCH(int, son_avant);
    QFETCH(int, impression_avant);
    Installation inst;
    inst.etat.option_son = son_avant;
    inst.etat.option_impression = impression_avant;
    inst.exercice("animaux.zum", "Les animaux"); // found whatever the case of the name
    if (avec_liste) {
        inst.exercice("AUTRE.ZUM", "Un autre");
        inst.liste(
            { "0   1", ligne_exercice("Les animaux", "ANIMAUX.ZUM"), ligne_exercice("Parti", "PARTI.ZUM") });
    }
    Parcours p;
    // Any dialog is recorded and rejected: a chooser would be caught here, and the exercise is
    // closed at once.
    quand_fenetre<QDialog>([&p](QDialog* d) {
        p.choix_montre = qobject_cast<ouvrir*>(d) != nullptr;
        if (auto* e = qobject_cast<exercice*>(d))
            p.exercice_joue = e->Etiqu_bil[2]->text();
        d->reject();
    });
    choisir_et_jouer(inst.etat, nullptr);
    QVERIFY(!p.choix_montre);
    QCOMPARE(p.exercice_joue, QStringLiteral("Les animaux"));
    // The full path keeps the real lower-case name on disk, although the list wrote ANIMAUX.ZUM.
    QCOMPARE(inst.etat.texte_retour, inst.etat.chemin_exercices() + "animaux.zum");
    QTEST(inst.etat.option_son, "son");
    QTEST(inst.etat.option_impression, "impression");
}

void tst_route::liste_de_fichiers_manquants()
{
    Installation inst;
    inst.exercice("B.ZUM", "Deuxième");
    inst.exercice("A.ZUM", "Premier");
    // Neither listed file can be opened: PARTI.ZUM is missing and ../A.ZUM lies outside the
    // folder. The chooser shows the folder's two files, while the options still come from "1  0".
    inst.liste({ "1  0", ligne_exercice("Parti", "PARTI.ZUM"), ligne_exercice("Dehors", "../A.ZUM") });
    Parcours p;
    quand_fenetre<ouvrir>([&p](ouvrir* o) {
        p.choix_montre = true;
        p.titre_choix = o->windowTitle();
        for (int i = 0; i < o->nombre_entrees(); ++i)
            p.entrees << o->entree(i);
        // Registered before the click below, which opens the exercise modally.
        quand_fenetre<exercice>([&p](exercice* e) {
            p.exercice_joue = e->Etiqu_bil[2]->text();
            QTest::keyClick(e, Qt::Key_Escape);
        });
        QListWidget* liste = o->Liste_disponibles;
        // A single click chooses, because initTestCase set the double-click interval to 0.
        QTest::mouseClick(
            liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(liste->item(1)).center());
    });
    choisir_et_jouer(inst.etat, nullptr);
    QVERIFY(p.choix_montre);
    QCOMPARE(p.titre_choix, QStringLiteral("Noé - ") + inst.etat.texte_caption(300));
    QCOMPARE(
        p.entrees, (QStringList { ligne_exercice("Deuxième", "B.ZUM"), ligne_exercice("Premier", "A.ZUM") }));
    QCOMPARE(p.exercice_joue, QStringLiteral("Premier"));
    QCOMPARE(inst.etat.option_son, 1);
    QCOMPARE(inst.etat.option_impression, 0);
    // Leaving the exercise with Escape writes no results file.
    QVERIFY(!QFile::exists(inst.etat.chemin_bilan + inst.etat.fichier_resultats));
}

// A list file without a usable option line: the pupils play with the options the settings
// window shows for it, those of a group without a list (both on). A UTF-8 signature is no option.
void tst_route::options_d_une_liste_abimee_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<int>("son");
    QTest::addColumn<int>("impression");
    QTest::addRow("empty file") << QByteArray() << 1 << 1;
    QTest::addRow("first line without digits") << QByteArray("oui\r\n") << 1 << 1;
    // The string is split so that the hex escape cannot run into the digits "10". Without the
    // signature, "10" gives sound 1 and printing 0.
    QTest::addRow("UTF-8 signature before 10") << QByteArray("\xEF\xBB\xBF"
                                                             "10\r\n")
                                               << 1 << 0;
}

void tst_route::options_d_une_liste_abimee()
{
    QFETCH(QByteArray, contenu);
    Installation inst;
    inst.exercice("A.ZUM", "Premier");
    QFile f(inst.etat.chemin_bilan + "ZUM_04.LST");
    // Raw bytes are written, rather than through ecrire_lignes, so the empty file and the
    // signature reach the disk exactly as given.
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size());
    f.close();
    // A second exercise is added so that the chooser opens rather than starting the only one.
    inst.exercice("B.ZUM", "Second");
    bool choix_montre = false;
    quand_fenetre<ouvrir>([&choix_montre](ouvrir* o) {
        choix_montre = true;
        o->reject();
    });
    choisir_et_jouer(inst.etat, nullptr);
    QVERIFY(choix_montre);
    QTEST(inst.etat.option_son, "son");
    QTEST(inst.etat.option_impression, "impression");
}

// The chooser never shows an entry that would not open: names the list cannot hold are not
// offered, and an exercise named twice in the list is shown once.
void tst_route::entrees_qui_ouvrent_data()
{
    QTest::addColumn<QStringList>("liste");
    QTest::addRow("whole folder") << QStringList();
    QTest::addRow("list naming them") << QStringList { "11", ligne_exercice("Rues", "STRASSE.ZUM"),
        ligne_exercice("Rues", "??.ZUM"), ligne_exercice("Premier", "A.ZUM"),
        ligne_exercice("Second", "B.ZUM"), ligne_exercice("Premier", "A.ZUM") };
}

void tst_route::entrees_qui_ouvrent()
{
    QFETCH(QStringList, liste);
    Installation inst;
    // Non-ASCII file names: in the whole-folder row they must not be offered either.
    inst.exercice(QString::fromUtf8("straße.zum"), "Rues");
    inst.exercice(QString::fromUtf8("熊猫.ZUM"), "Pandas");
    inst.exercice("A.ZUM", "Premier");
    inst.exercice("B.ZUM", "Second");
    if (!liste.isEmpty())
        inst.liste(liste);
    QStringList entrees;
    quand_fenetre<ouvrir>([&entrees](ouvrir* o) {
        for (int i = 0; i < o->nombre_entrees(); ++i)
            entrees << o->entree(i);
        o->reject();
    });
    choisir_et_jouer(inst.etat, nullptr);
    QCOMPARE(
        entrees, (QStringList { ligne_exercice("Premier", "A.ZUM"), ligne_exercice("Second", "B.ZUM") }));
}

void tst_route::dossier_vide()
{
    Installation inst;
    Parcours p;
    quand_fenetre<ouvrir>([&p](ouvrir* o) {
        p.choix_montre = true;
        p.entrees << QString::number(o->nombre_entrees());
        QTest::keyClick(o->Liste_disponibles, Qt::Key_Escape);
    });
    // Leftover from an earlier road. Escaping the chooser must clear it.
    inst.etat.texte_retour = QStringLiteral("reste d'avant");
    choisir_et_jouer(inst.etat, nullptr);
    QVERIFY(p.choix_montre);
    // With no exercises, the chooser still opens and shows zero entries.
    QCOMPARE(p.entrees, QStringList { "0" });
    QVERIFY(inst.etat.texte_retour.isEmpty());
}

void tst_route::dossier_exercices_autre_casse_data()
{
    QTest::addColumn<QString>("dossier");
    QTest::addRow("Zum") << "Zum";
    QTest::addRow("zum") << "zum";
}

void tst_route::dossier_exercices_autre_casse()
{
    QFETCH(QString, dossier);
    Installation inst;
    // An old installation whose exercise folder is not written in capitals.
    QVERIFY(QDir(inst.etat.chemin_programme).rename(inst.etat.texte_caption(802), dossier));
    QCOMPARE(inst.etat.chemin_exercices(), inst.etat.chemin_programme + dossier + QLatin1Char('/'));
    inst.exercice("A.ZUM", "Premier");
    inst.exercice("B.ZUM", "Second");
    Parcours p;
    quand_fenetre<ouvrir>([&p](ouvrir* o) {
        p.choix_montre = true;
        for (int i = 0; i < o->nombre_entrees(); ++i)
            p.entrees << o->entree(i);
        o->reject();
    });
    choisir_et_jouer(inst.etat, nullptr);
    QVERIFY(p.choix_montre);
    QCOMPARE(p.entrees, (QStringList { ligne_exercice("Premier", "A.ZUM"), ligne_exercice("Second", "B.ZUM") }));
}

void tst_route::choix_au_clavier()
{
    Installation inst;
    inst.exercice("X.ZUM", "Xylophones");
    // The quotes around the title do not appear in the entry checked below.
    inst.exercice("Y.ZUM", "\"Yaourts\"");
    ouvrir o(inst.etat);
    o.lister_exercices();
    QCOMPARE(o.nombre_entrees(), 2);
    QCOMPARE(o.entree(1), ligne_exercice("Yaourts", "Y.ZUM"));
    // Courier New, or the font installed in its place.
    QCOMPARE(o.Liste_disponibles->font().family(), echelle::police(QStringLiteral("Courier New"), 12).family());
    QVERIFY(QFontInfo(o.Liste_disponibles->font()).fixedPitch());
    o.show();
    QVERIFY(QTest::qWaitForWindowExposed(&o));
    o.Liste_disponibles->setFocus();
    // The keys move the framed line; Enter chooses it.
    QTest::keyClick(o.Liste_disponibles, Qt::Key_End);
    QVERIFY(o.isVisible());
    QTest::keyClick(o.Liste_disponibles, Qt::Key_Return);
    QVERIFY(!o.isVisible());
    // Used directly, the chooser leaves only the file name, not a full path.
    QCOMPARE(inst.etat.texte_retour, QStringLiteral("Y.ZUM"));

    // The "x" cancels.
    ouvrir o2(inst.etat);
    o2.lister_exercices();
    o2.show();
    QTest::mouseClick(o2.btn_annuler, Qt::LeftButton);
    QVERIFY(!o2.isVisible());
    QVERIFY(inst.etat.texte_retour.isEmpty());
}

void tst_route::conseils()
{
    Installation inst;
    inst.exercice("X.ZUM", "Xylophones");
    ouvrir o(inst.etat);
    o.lister_exercices();
    o.show();
    QVERIFY(QTest::qWaitForWindowExposed(&o));
    const auto entrer = [](QWidget* w) {
        // The enter event is built by hand and sent straight to the widget, so no real cursor is
        // needed.
        QEnterEvent e(QPointF(1, 1), QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)));
        QCoreApplication::sendEvent(w, &e);
    };
    const auto bouger = [](QWidget* w, QPoint p) {
        QMouseEvent m(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &m);
    };
    entrer(o.Liste_disponibles->viewport());
    QCOMPARE(o.Etiqu_conseil->text(), inst.etat.texte_caption(301));
    entrer(o.btn_annuler);
    QCOMPARE(o.Etiqu_conseil->text(), inst.etat.texte_caption(302));
    const QPoint fond(o.width() - 2, o.height() - 2);
    // The corner must hold no child widget, so that the move below reaches the dialog itself.
    QVERIFY(!o.childAt(fond));
    bouger(&o, fond);
    QCOMPARE(o.Etiqu_conseil->text(), QString());
    entrer(o.btn_annuler);
    // Entering the tip label leaves it empty, even right after the cancel button's tip.
    entrer(o.Etiqu_conseil);
    QCOMPARE(o.Etiqu_conseil->text(), QString());
    QVERIFY(o.isVisible()); // a tip chooses nothing
}

void tst_route::noms_de_fichiers_entiers_data()
{
    QTest::addColumn<QSize>("ecran");
    QTest::addRow("800x600") << QSize(800, 600);
    QTest::addRow("1920x1080") << QSize(1920, 1080);
}

// A 45-character title and the longest file name fit the list's width, beside its scroll bar.
void tst_route::noms_de_fichiers_entiers()
{
    QFETCH(QSize, ecran);
    Installation inst;
    for (const char* nom : { "WWWWWWWW.ZUM", "MMMMMMMM.ZUM", "A.ZUM" })
        inst.exercice(nom, "Les mois de l'année et les jours de la semaine, dans l'ordre");
    // The scale is set before the chooser is built, so it is laid out for this screen size.
    echelle::initialiser(ecran);
    ouvrir o(inst.etat);
    o.lister_exercices();
    o.show();
    QVERIFY(QTest::qWaitForWindowExposed(&o));
    // Measured while the tested scale is still active. The reset just below returns later tests to
    // 800x600.
    const int bande = CadreFocus::epaisseur() / 2;
    echelle::initialiser(QSize(800, 600));
    QCOMPARE(o.nombre_entrees(), 3);
    const QListWidget* l = o.Liste_disponibles;
    // The first line starts below the part of the focus frame that lies over the list.
    QVERIFY(l->viewport()->geometry().top() + l->visualItemRect(l->item(0)).top() >= bande);
    for (int i = 0; i < o.nombre_entrees(); ++i)
        QVERIFY2(l->fontMetrics().horizontalAdvance(o.entree(i)) <= l->viewport()->width() - 4,
            qPrintable(o.entree(i)));
    // Courier New, or the font installed in its place.
    QCOMPARE(l->font().family(), echelle::police(QStringLiteral("Courier New"), 12).family());
}

void tst_route::initTestCase()
{
    // The chooser ignores the clicks of the double-click that opened it; the other tests click
    // at once, so the guard gets its own test with its own interval and clock.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
    // Every guard check reads instant instead of the real clock.
    GardeDoubleClic::fixer_horloge([]() { return instant; });
}

void tst_route::double_clic_qui_ouvre_data()
{
    QTest::addColumn<int>("delai");
    QTest::addColumn<bool>("choisi");
    // With a 400 ms interval, a click 90 or 399 ms after opening is ignored. From 400 on it
    // chooses, so exactly 400 already counts as past the interval.
    QTest::addRow("second clic du double-clic") << 90 << false;
    QTest::addRow("juste avant la fin de l'intervalle") << 399 << false;
    QTest::addRow("a la fin de l'intervalle") << 400 << true;
    QTest::addRow("bien apres") << 2000 << true;
}

// The pupil double-clicks his selected name: the chooser opens under his mouse, and the second
// click must not choose the exercise that lies there.
void tst_route::double_clic_qui_ouvre()
{
    QFETCH(int, delai);
    QFETCH(bool, choisi);
    // The real interval is used here only; the end of the test sets it back to 0.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(400);
    Installation inst;
    inst.exercice("X.ZUM", "Xylophones");
    inst.exercice("Y.ZUM", "Yaourts");
    // Fixed before the chooser is built, so its opening is dated 10000.
    instant = 10000;
    ouvrir o(inst.etat);
    o.lister_exercices();
    o.show();
    QVERIFY(QTest::qWaitForWindowExposed(&o));
    QListWidget* liste = o.Liste_disponibles;
    const QPoint y = liste->visualItemRect(liste->item(1)).center();
    // For example, delai 90 puts the click at 10090, 90 ms after opening and inside the interval,
    // so it is ignored.
    instant += delai;
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, y);
    QCOMPARE(!o.isVisible(), choisi);
    QCOMPARE(inst.etat.texte_retour, choisi ? QStringLiteral("Y.ZUM") : QString());
    if (!choisi) {
        // An ignored click also selects nothing.
        QVERIFY(liste->selectedItems().isEmpty());
        // His own click, once the double-click is over, chooses.
        instant += 400;
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, y);
        QVERIFY(!o.isVisible());
        QCOMPARE(inst.etat.texte_retour, QStringLiteral("Y.ZUM"));
    }
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
}

// Nothing looks chosen when the chooser opens; the first Down key frames the first exercise,
// and Space takes it.
void tst_route::rien_de_courant_a_l_ouverture()
{
    Installation inst;
    inst.exercice("X.ZUM", "Xylophones");
    inst.exercice("Y.ZUM", "Yaourts");
    ouvrir o(inst.etat);
    o.lister_exercices();
    o.show();
    QVERIFY(QTest::qWaitForWindowExposed(&o));
    o.Liste_disponibles->setFocus();
    QTRY_VERIFY(o.Liste_disponibles->hasFocus());
    // No current row when the window opens.
    QCOMPARE(o.Liste_disponibles->currentRow(), -1);
    QVERIFY(o.Liste_disponibles->selectedItems().isEmpty());
    QVERIFY(o.isVisible());
    QTest::keyClick(o.Liste_disponibles, Qt::Key_Down);
    // Down frames row 0 but selects nothing, and the window stays open.
    QCOMPARE(o.Liste_disponibles->currentRow(), 0);
    QVERIFY(o.Liste_disponibles->selectedItems().isEmpty());
    QVERIFY(o.isVisible());
    // Space takes the framed row and closes the chooser.
    QTest::keyClick(o.Liste_disponibles, Qt::Key_Space);
    QVERIFY(!o.isVisible());
    QCOMPARE(inst.etat.texte_retour, QStringLiteral("X.ZUM"));
}

void tst_route::textes_sans_balises()
{
    Installation inst;
    // Markup-like text in both the pupil's name and the title: etiquettes_a_balises must find
    // nothing, and the title shows the name with its tags as written.
    inst.etat.nom_eleve = QStringLiteral("<u>Tom</u>");
    inst.exercice("X.ZUM", "<b>Xylophones</b>");
    ouvrir o(inst.etat);
    o.lister_exercices();
    o.show();
    QVERIFY(QTest::qWaitForWindowExposed(&o));
    QCOMPARE(etiquettes_a_balises(&o), QStringList());
    QCOMPARE(o.windowTitle(), QStringLiteral("<u>Tom</u> - ") + inst.etat.texte_caption(300));
}

// Runs initTestCase, then every test slot with its data rows.
QTEST_MAIN(tst_route)
#include "tst_route.moc"
