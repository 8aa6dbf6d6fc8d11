// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The main window's groups: the arrows between them, a new group, gaps in the numbers,
// unreadable or vanished group files, the first start.
#include "common/global.h"
#include "accueil/choix_elv.h"
#include "platform/echelle.h"
#include "platform/elision.h"

#include "banc_choix_elv.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <sys/stat.h>

class TstChoixElvGroupes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fleches_groupe_0_et_suivant();
    void fleche_nouveau_groupe();
    void fleche_groupe_99();
    void ecriture_impossible();
    void ecriture_dans_le_groupe_charge();
    void classes_avec_trou_data();
    void classes_avec_trou();
    void groupe_illisible_data();
    void groupe_illisible();
    void premier_demarrage_data();
    void premier_demarrage();
    void noms_lus_a_l_ouverture();
    void nom_de_classe_tres_long_data();
    void nom_de_classe_tres_long();

private:
    EtatCommun etat;
};

void TstChoixElvGroupes::initTestCase()
{
    initialiser_banc();
}

void TstChoixElvGroupes::fleches_groupe_0_et_suivant()
{
    Installation inst;
    inst.groupe(0, classe_type());
    Eleves autre;
    autre[5] = { QStringLiteral("Yves"), QString() };
    inst.groupe(1, autre);
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));

    QCOMPARE(f.Liste_classes->count(), 2);
    QCOMPARE(f.Liste_classes->itemText(1), QStringLiteral("Classe 02"));
    QVERIFY(!f.btn_classePrecedente->isEnabled());
    QVERIFY(f.Ligne1->isVisible() && f.Ligne2->isVisible());
    QVERIFY(f.btn_ClasseSuivante->isEnabled());
    QVERIFY(!f.Ligne3->isVisible() && !f.Ligne4->isVisible());

    QTest::mouseClick(f.btn_ClasseSuivante, Qt::LeftButton);
    QCOMPARE(etat.num_classe, 1);
    QCOMPARE(f.Liste_classes->currentIndex(), 1);
    QCOMPARE(etat.nom_classe, QStringLiteral("Classe 02"));
    QCOMPARE(f.btn_nom[5]->text(), QStringLiteral("Yves"));
    QCOMPARE(f.btn_nom[0]->text(), QString());
    QVERIFY(f.btn_classePrecedente->isEnabled());
    QVERIFY(!f.Ligne1->isVisible());

    // A name being typed is committed to its own group before the previous one loads.
    QTest::mouseClick(f.btn_nom[10], Qt::LeftButton);
    taper(f.saisie_nom, QStringLiteral("Zoé"));
    QTest::mouseClick(f.btn_classePrecedente, Qt::LeftButton);
    QCOMPARE(inst.fiche(1, 10), fiche(QStringLiteral("Zoé")));
    QVERIFY(!f.saisie_ouverte());
    QCOMPARE(etat.num_classe, 0);
    QCOMPARE(f.btn_nom[0]->text(), QStringLiteral("Anne"));
    QCOMPARE(f.btn_nom[10]->text(), QString());
    QCOMPARE(encre(f.btn_classePrecedente), echelle::couleur(1));
}

void TstChoixElvGroupes::fleche_nouveau_groupe()
{
    Installation inst;
    inst.groupe(0, classe_type());
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));
    QVERIFY(f.btn_ClasseSuivante->isEnabled()); // the last group offers a new one

    {
        Repondeur r({ Repondeur::bouton(QMessageBox::No) });
        QTest::mouseClick(f.btn_ClasseSuivante, Qt::LeftButton);
        QCOMPARE(r.vus, textes(etat, { "#156" }));
    }
    QCOMPARE(etat.num_classe, 0);
    QCOMPARE(repertoire_groupes(inst.groupes()).size(), 1);
    QCOMPARE(f.btn_nom[0]->text(), QStringLiteral("Anne"));

    {
        Repondeur r({ Repondeur::bouton(QMessageBox::Yes), Repondeur::bouton(QMessageBox::No) });
        QTest::mouseClick(f.btn_ClasseSuivante, Qt::LeftButton);
        QCOMPARE(r.vus, textes(etat, { "#156", "#164" }));
    }
    QCOMPARE(etat.num_classe, 1);
    QCOMPARE(f.Liste_classes->count(), 2);
    QCOMPARE(f.Liste_classes->currentIndex(), 1);
    QCOMPARE(inst.fichier_groupe(1), QByteArray(792, ' '));
    for (int i = 0; i < nombre_eleves; ++i)
        QCOMPARE(f.aspect(i), Aspect::Vide);
    QVERIFY(f.support_noms->isVisible());

    // Settings accepted, and a GROUPE03.DAT come meanwhile: the new group fills the gap and
    // is the one shown.
    inst.groupe(3, classe_type());
    {
        Repondeur r({ Repondeur::bouton(QMessageBox::Yes), Repondeur::bouton(QMessageBox::Yes),
            Repondeur::fermer() });
        QTest::mouseClick(f.btn_ClasseSuivante, Qt::LeftButton);
        // The settings window opens for the new group; left with Escape.
        QCOMPARE(r.vus, textes(etat, { "#156", "#164" }) << "parametres");
    }
    QCOMPARE(etat.num_classe, 2);
    QCOMPARE(f.Liste_classes->count(), 4);
    QCOMPARE(f.Liste_classes->currentIndex(), 2);
    QCOMPARE(inst.fichier_groupe(2), QByteArray(792, ' '));
    for (int i = 0; i < nombre_eleves; ++i)
        QCOMPARE(f.aspect(i), Aspect::Vide);
    QVERIFY(f.support_noms->isVisible());
}

void TstChoixElvGroupes::fleche_groupe_99()
{
    Installation inst;
    for (int n = 0; n < 100; ++n)
        inst.groupe(n, Eleves {});
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));
    QCOMPARE(f.Liste_classes->count(), 100);

    f.Liste_classes->setCurrentIndex(98);
    emit f.Liste_classes->activated(98);
    QVERIFY(f.btn_ClasseSuivante->isEnabled());
    QTest::mouseClick(f.btn_ClasseSuivante, Qt::LeftButton);
    QCOMPARE(etat.num_classe, 99);
    QCOMPARE(etat.nom_classe, QStringLiteral("Classe 100"));
    QVERIFY(!f.btn_ClasseSuivante->isEnabled());
    QVERIFY(f.Ligne3->isVisible() && f.Ligne4->isVisible());
    QVERIFY(f.btn_classePrecedente->isEnabled());
    {
        Repondeur r;
        QTest::mouseClick(f.btn_ClasseSuivante, Qt::LeftButton);
        QVERIFY(r.vus.isEmpty());
    }
    QCOMPARE(etat.num_classe, 99);
    QCOMPARE(repertoire_groupes(inst.groupes()).size(), 100);
}

void TstChoixElvGroupes::ecriture_impossible()
{
    Installation inst;
    inst.groupe(0, classe_type());
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));
    // The group file goes away behind the program's back.
    QVERIFY(QFile::remove(inst.groupes() + nom_fichier_groupe(0)));

    // A typed name that cannot be stored is not shown as a pupil.
    QTest::mouseClick(f.btn_nom[10], Qt::LeftButton);
    taper(f.saisie_nom, QStringLiteral("Zoé"));
    {
        Repondeur r({ Repondeur::bouton(QMessageBox::Ok) });
        QTest::keyClick(f.saisie_nom, Qt::Key_Return);
        QCOMPARE(r.vus, textes(etat, { "#589" }));
    }
    QCOMPARE(f.btn_nom[10]->text(), QString());
    QCOMPARE(f.aspect(10), Aspect::Vide);
    QVERIFY(!f.saisie_ouverte());
    QCOMPARE(f.eleve_choisi, -1);

    // A deletion that cannot be stored leaves the pupil in his cell.
    QTest::mouseClick(f.btn_nom[0], Qt::LeftButton);
    {
        Repondeur r({ Repondeur::bouton(QMessageBox::Yes), Repondeur::bouton(QMessageBox::Ok) });
        QTest::keyClick(&f, Qt::Key_Delete);
        QCOMPARE(r.vus, textes(etat, { "#153", "#589" }));
    }
    QCOMPARE(f.btn_nom[0]->text(), QStringLiteral("Anne"));
    QCOMPARE(f.aspect(0), Aspect::Eleve);
    QVERIFY(repertoire_groupes(inst.groupes()).isEmpty());
}

void TstChoixElvGroupes::ecriture_dans_le_groupe_charge()
{
    Installation inst;
    inst.groupe(0, classe_type());
    inst.groupe(2, Eleves {});
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));
    QTest::mouseClick(f.btn_ClasseSuivante, Qt::LeftButton);
    QCOMPARE(etat.num_classe, 2); // GROUPE02.DAT, second in the folder
    // Another program sharing the folder fills the gap: GROUPE01.DAT is now second.
    inst.groupe(1, Eleves {});

    QTest::mouseClick(f.btn_nom[10], Qt::LeftButton);
    taper(f.saisie_nom, QStringLiteral("Zoé"));
    QTest::keyClick(f.saisie_nom, Qt::Key_Return);
    QCOMPARE(inst.fiche(2, 10), fiche(QStringLiteral("Zoé")));
    QCOMPARE(inst.fichier_groupe(1), QByteArray(792, ' '));
    QCOMPARE(inst.fichier_groupe(0), octets_groupe(classe_type()));
}

void TstChoixElvGroupes::classes_avec_trou_data()
{
    QTest::addColumn<int>("clics"); // on the next-group arrow; the third one makes a new group
    QTest::addColumn<int>("position"); // in the group list
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("liste"); // the group list afterwards
    QTest::addColumn<QString>("resultats"); // results file of the pupil in cell 0
    QTest::addColumn<QStringList>("vus_resultats"); // right button on him
    QTest::addColumn<QStringList>("vus_exercice"); // second left click on him

    const QStringList avant { "Classe 01", "Classe 02", "CM2 Dupont" };
    const QStringList apres { "Classe 01", "Classe 02", "Classe 03", "CM2 Dupont" };
    QTest::addRow("GROUPE00, first") << 0 << 0 << 0 << "Classe 01" << 0 << avant << "ZUM_0000.DAT"
                                     << QStringList { "bilan" } << QStringList { "exercice" };
    QTest::addRow("GROUPE03, third") << 2 << 2 << 3 << "CM2 Dupont" << 2 << avant << "ZUM_0300.DAT"
                                     << QStringList { "#159", "bilan" } << QStringList { "#159", "exercice" };
    // The new group is GROUPE02: none of GROUPE03's files become its own.
    QTest::addRow("new group in the gap") << 3 << 2 << 2 << "Classe 03" << 0 << apres << "ZUM_0200.DAT"
                                          << QStringList { "#310" } << QStringList { "ouvrir" };
}

void TstChoixElvGroupes::classes_avec_trou()
{
    QFETCH(int, clics);
    QFETCH(int, numero);
    QFETCH(QStringList, vus_resultats);
    QFETCH(QStringList, vus_exercice);
    Installation inst;
    Eleves eleves;
    eleves[0] = { QStringLiteral("Tom"), QStringLiteral("abc") };
    for (int n : { 0, 1, 3 })
        inst.groupe(n, eleves);
    QVERIFY(ecrire_parametres(inst.groupes(), 3,
        { QStringLiteral("CM2 Dupont"), true, QStringLiteral("prof"), true }, QStringLiteral("Classe")));
    for (const char* nom : { "A", "C" })
        inst.ecrire(inst.programme() + "ZUM/" + nom + ".ZUM",
            QByteArray("Exercice ") + nom + "\r\nchat|cat\r\n-----\r\n@P0\r\n@G1\r\n@T1\r\n");
    // Each list names one exercise, which then starts without the chooser.
    inst.ecrire(
        inst.bilan() + "ZUM_00.LST", "0  0\r\n" + cadrer_gauche("Exercice A", 45).toLatin1() + "A.ZUM\r\n");
    inst.ecrire(
        inst.bilan() + "ZUM_03.LST", "0  0\r\n" + cadrer_gauche("Exercice C", 45).toLatin1() + "C.ZUM\r\n");
    for (const char* nom : { "ZUM_0000.DAT", "ZUM_0300.DAT" })
        inst.ecrire(inst.bilan() + nom, "r\r\n");
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));

    for (int k = 0; k < clics; ++k) {
        // From "CM2 Dupont", a new group takes its teacher password; its settings are declined.
        Repondeur r({ Repondeur::saisie(QStringLiteral("prof")), Repondeur::bouton(QMessageBox::No) });
        QTest::mouseClick(f.btn_ClasseSuivante, Qt::LeftButton);
    }
    QCOMPARE(etat.num_classe, numero);
    QTEST(etat.nom_classe, "nom");
    QTEST(etat.mode_mot_passe, "mode");
    QStringList liste;
    // The groups not loaded are named once the list is opened.
    f.Liste_classes->showPopup();
    f.Liste_classes->hidePopup();
    for (int i = 0; i < f.Liste_classes->count(); ++i)
        liste << f.Liste_classes->itemText(i);
    QTEST(liste, "liste");
    QTEST(f.Liste_classes->currentIndex(), "position");

    if (!f.btn_nom[0]->text().isEmpty()) {
        QCOMPARE(f.btn_nom[0]->text(), QStringLiteral("Tom"));
    } else {
        // The new group is empty: a pupil typed there goes into its own file.
        QTest::mouseClick(f.btn_nom[0], Qt::LeftButton);
        taper(f.saisie_nom, QStringLiteral("Tom"));
        QTest::keyClick(f.saisie_nom, Qt::Key_Return);
        QCOMPARE(inst.fiche(numero, 0), fiche(QStringLiteral("Tom")));
        QCOMPARE(inst.fichier_groupe(3), octets_groupe(eleves));
    }
    QTest::mouseClick(f.btn_nom[0], Qt::LeftButton);
    QTEST(etat.fichier_resultats, "resultats");
    {
        Repondeur r({ Repondeur::saisie(QStringLiteral("abc")) }, true);
        QTest::mouseClick(f.btn_nom[0], Qt::RightButton);
        QCOMPARE(r.vus, textes(etat, vus_resultats));
    }
    QTest::mouseClick(f.btn_nom[0], Qt::LeftButton);
    {
        Repondeur r({ Repondeur::saisie(QStringLiteral("abc")) }, true);
        QTest::mouseClick(f.btn_nom[0], Qt::LeftButton);
        QCOMPARE(r.vus, textes(etat, vus_exercice));
    }
}

void TstChoixElvGroupes::groupe_illisible_data()
{
    QTest::addColumn<bool>("fifo"); // a FIFO in place of the file, else the file removed
    QTest::addRow("file removed after the listing") << false;
    QTest::addRow("a FIFO under the name") << true;
}

void TstChoixElvGroupes::groupe_illisible()
{
    QFETCH(bool, fifo);
    Installation inst;
    inst.groupe(0, classe_type());
    inst.groupe(1, Eleves {});
    const QString illisible = inst.groupes() + nom_fichier_groupe(1);
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));
    QVERIFY(QFile::remove(illisible));
    if (fifo)
        QCOMPARE(::mkfifo(QFile::encodeName(illisible).constData(), 0600), 0);

    {
        Repondeur r({ Repondeur::bouton(QMessageBox::Ok) });
        QTest::mouseClick(f.btn_ClasseSuivante, Qt::LeftButton);
        QCOMPARE(r.vus.size(), 1);
        QVERIFY(r.vus.value(0).startsWith(etat.texte_caption(593)));
    }
    // The new group's number, with none of the previous group's pupils.
    QCOMPARE(etat.num_classe, 1);
    for (int i = 0; i < nombre_eleves; ++i) {
        QCOMPARE(f.btn_nom[i]->text(), QString());
        QCOMPARE(f.aspect(i), Aspect::Vide);
    }
    // A name typed there is refused, and nothing is written in the group's place.
    QTest::mouseClick(f.btn_nom[0], Qt::LeftButton);
    taper(f.saisie_nom, QStringLiteral("Zoé"));
    {
        Repondeur r({ Repondeur::bouton(QMessageBox::Ok) });
        QTest::keyClick(f.saisie_nom, Qt::Key_Return);
        QCOMPARE(r.vus, textes(etat, { "#589" }));
    }
    QCOMPARE(f.btn_nom[0]->text(), QString());
    QCOMPARE(QFileInfo(illisible).exists(), fifo);
    if (fifo)
        QVERIFY(!QFileInfo(illisible).isFile());
    QCOMPARE(inst.fichier_groupe(0), octets_groupe(classe_type()));

    // Back to the first group: its pupils are there again.
    QTest::mouseClick(f.btn_classePrecedente, Qt::LeftButton);
    QCOMPARE(f.btn_nom[0]->text(), QStringLiteral("Anne"));
}

// A start reads the first group's files alone: the other groups are named when the list is
// opened or searched by a letter, once until it is filled again, and a group loaded by the
// arrows takes the name its files hold then.
void TstChoixElvGroupes::noms_lus_a_l_ouverture()
{
    Installation inst;
    for (int n : { 0, 1, 2 }) {
        inst.groupe(n, classe_type());
        inst.ecrire(inst.groupes() + nom_fichier_parametres(n), "CE" + QByteArray::number(n) + "\r\n-\r\n 0 \r\n");
    }
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));
    const auto entrees = [&f]() {
        QStringList t;
        for (int i = 0; i < f.Liste_classes->count(); ++i)
            t << f.Liste_classes->itemText(i);
        return t;
    };
    QCOMPARE(entrees(), (QStringList { "CE0", "Classe 02", "Classe 03" }));
    QTest::mouseClick(f.btn_ClasseSuivante, Qt::LeftButton);
    QCOMPARE(entrees(), (QStringList { "CE0", "CE1", "Classe 03" }));
    QCOMPARE(etat.nom_classe, QStringLiteral("CE1"));

    // A letter typed on the closed list looks for it among the real names.
    QTest::keyClick(f.Liste_classes, Qt::Key_C);
    QCOMPARE(entrees(), (QStringList { "CE0", "CE1", "CE2" }));
    QCOMPARE(etat.nom_classe, QStringLiteral("CE2"));
    inst.ecrire(inst.groupes() + nom_fichier_parametres(2), "CM2\r\n-\r\n 0 \r\n");
    f.Liste_classes->showPopup();
    f.Liste_classes->hidePopup();
    QCOMPARE(f.Liste_classes->itemText(2), QStringLiteral("CE2"));
    QTest::mouseClick(f.btn_classePrecedente, Qt::LeftButton);
    QTest::mouseClick(f.btn_ClasseSuivante, Qt::LeftButton);
    QCOMPARE(etat.nom_classe, QStringLiteral("CM2"));
    QCOMPARE(f.Liste_classes->itemText(2), QStringLiteral("CM2"));
    QCOMPARE(f.Liste_classes->itemData(2, Qt::ToolTipRole).toString(), QStringLiteral("<p>CM2</p>"));
}

void TstChoixElvGroupes::nom_de_classe_tres_long_data()
{
    QTest::addColumn<int>("longueur");
    QTest::addRow("200 characters") << 200;
    QTest::addRow("10 kB from a damaged file") << 10000;
}

// The class list shows the start of the name and the whole of it in the tip; the window stays
// within the screen.
void TstChoixElvGroupes::nom_de_classe_tres_long()
{
    QFETCH(int, longueur);
    Installation inst;
    inst.groupe(0, classe_type());
    QByteArray nom;
    while (nom.size() < longueur)
        nom += "CM2 <b>Dupont</b> ";
    nom.truncate(longueur);
    inst.ecrire(inst.groupes() + "GROUPE00.PAR", nom + "\r\n-\r\n 0 \r\n");
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));
    auto* liste = dynamic_cast<ListeDeroulanteElidee*>(f.Liste_classes);
    QVERIFY(liste);
    const QString complet = liste->currentText();
    QVERIFY(complet.startsWith(QStringLiteral("CM2 <b>Dupont</b> CM2")));
    QVERIFY(liste->texte_montre().endsWith(QChar(0x2026)));
    QVERIFY(liste->texte_montre().size() < 60);
    QCOMPARE(liste->bulle(), complet);
    QVERIFY(liste->itemData(0, Qt::ToolTipRole).toString().contains(QStringLiteral("&lt;b&gt;Dupont")));
    const QRect ecran = f.screen()->geometry();
    QVERIFY(f.width() <= ecran.width() && f.height() <= ecran.height());
    QVERIFY(f.Liste_classes->width() < ecran.width() / 2);
}

void TstChoixElvGroupes::premier_demarrage_data()
{
    QTest::addColumn<bool>("reglages");
    QTest::addRow("settings declined") << false;
    QTest::addRow("settings accepted") << true;
}

void TstChoixElvGroupes::premier_demarrage()
{
    QFETCH(bool, reglages);
    Installation inst;
    QDir(inst.groupes()).removeRecursively();
    QDir(inst.bilan()).removeRecursively();
    Choix_elv f(etat);
    {
        Repondeur r(
            { Repondeur::bouton(reglages ? QMessageBox::Yes : QMessageBox::No), Repondeur::fermer() });
        QVERIFY(f.demarrer(inst.programme()));
        QStringList vus = textes(etat, { "#164" });
        if (reglages)
            vus << "parametres";
        QCOMPARE(r.vus, vus);
    }
    QVERIFY(QDir(inst.bilan()).exists());
    QCOMPARE(repertoire_groupes(inst.groupes()), QStringList { "GROUPE00.DAT" });
    QVERIFY(!QFile::exists(inst.groupes() + "GROUPE00.PAR"));
    const QStringList noms { "Léa", "Hugo", "Chloé", "Lucas", "Manon" };
    Eleves attendus;
    for (int i = 0; i < 5; ++i)
        attendus[size_t(i)].nom = noms[i];
    QCOMPARE(inst.fichier_groupe(0), octets_groupe(attendus));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(f.btn_nom[i]->text(), noms[i]);
    QCOMPARE(f.aspect(5), Aspect::Vide);
    QCOMPARE(etat.num_classe, 0);
    QCOMPARE(f.Liste_classes->currentText(), QStringLiteral("Classe 01"));
    QCOMPARE(f.eleve_choisi, -1);
    QVERIFY(f.support_noms->isVisible());
}

QTEST_MAIN(TstChoixElvGroupes)
#include "tst_choix_elv_groupes.moc"
