// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "editor/ouvre.h"
#include "editor/parcours.h"

#include "common/etat_commun.h"
#include "modal.h"
#include "platform/echelle.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QtTest>

#include "arborescence.h"
#include "installation.h"

namespace {

// An installation with its exercises, and a home folder of its own holding the import folder
// under a name that differs in case from the caption's.
struct Banc : InstallationTest {
    QTemporaryDir racine_maison;
    QString maison, exercices, import;

    Banc()
    {
        echelle::initialiser(QSize(800, 600));
        maison
            = peupler(racine_maison.path() + "/prof", { "lettre.txt", ".profil", "Documents/", ".cache/" });
        qputenv("HOME", QFile::encodeName(maison));
        exercices = peupler(etat.chemin_exercices(), { "B.ZUM", "a.zum", "lisezmoi.txt", "Vieux/" });
        import = peupler(maison + "/Zum", { "dos.txt", "liste.ZUM" });
    }
};

QStringList textes(const QListWidget* liste)
{
    QStringList t;
    for (int i = 0; i < liste->count(); ++i)
        t.append(liste->item(i)->text());
    return t;
}

QListWidgetItem* item_fichier(const ouvre& d, const QString& nom)
{
    const QList<QListWidgetItem*> trouves = d.liste_fichiers->findItems(nom, Qt::MatchExactly);
    return trouves.isEmpty() ? nullptr : trouves.first();
}

QListWidgetItem* item_repertoire(const ouvre& d, const QString& chemin)
{
    for (int i = 0; i < d.liste_repertoires->count(); ++i)
        if (d.liste_repertoires->item(i)->data(Qt::UserRole).toString() == chemin)
            return d.liste_repertoires->item(i);
    return nullptr;
}

void cliquer(QListWidget* liste, QListWidgetItem* item)
{
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(item).center());
}

// As the system delivers a double-click: press and release, then a double-click event in place
// of the second press. The second release is left to the caller (the dialog may be gone).
void double_cliquer(QListWidget* liste, QListWidgetItem* item)
{
    const QPoint p = liste->visualItemRect(item).center();
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, p);
}

// The names of what a screen reader hears as focused in a window.
QStringList focus_lus(QAccessibleInterface* i)
{
    QStringList l;
    if (i->state().focused)
        l << i->text(QAccessible::Name);
    for (int k = 0; k < i->childCount(); ++k)
        if (QAccessibleInterface* e = i->child(k))
            l << focus_lus(e);
    return l;
}

void montrer(ouvre& d)
{
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
}

// Lets the guard that follows a closing click run out.
void attendre_fin_double_clic()
{
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
}

} // namespace

class tst_ouvre : public QObject {
    Q_OBJECT
private slots:
    void modes_data();
    void modes();
    void import_sans_dossier();
    void depart_manquant();
    void aller_dans_un_dossier();
    void entree_sur_les_dossiers();
    void boite_du_chemin_data();
    void boite_du_chemin();
    void chemin_faux();
    void taper_pour_sauter_data();
    void taper_pour_sauter();
    void filtre_data();
    void filtre();
    void ok_sans_fichier();
    void choix_data();
    void choix();
    void choix_modal();
    void ok_avec_chemin_tape();
    void nom_tape_data();
    void nom_tape();
    void entree_sur_le_fichier_des_touches();
    void noms_lus();
    void abandon_data();
    void abandon();
    void lecteurs_changes();
    void fin_du_clic_data();
    void fin_du_clic();
};

void tst_ouvre::modes_data()
{
    QTest::addColumn<QString>("entree");
    QTest::addColumn<bool>("coche");
    QTest::addColumn<bool>("dossier_import");
    QTest::addColumn<QStringList>("fichiers");
    QTest::addRow("open") << "1" << false << false << QStringList { "a.zum", "B.ZUM" };
    QTest::addRow("import, empty channel") << "" << true << true << QStringList { "dos.txt", "liste.ZUM" };
    QTest::addRow("import after an earlier choice")
        << "1/ailleurs/x.txt" << true << true << QStringList { "dos.txt", "liste.ZUM" };
    QTest::addRow("import, another value") << "0" << true << true << QStringList { "dos.txt", "liste.ZUM" };
}

void tst_ouvre::modes()
{
    QFETCH(QString, entree);
    QFETCH(bool, coche);
    QFETCH(bool, dossier_import);
    QFETCH(QStringList, fichiers);
    Banc b;
    b.etat.fichier_import = entree;
    ouvre d(b.etat);
    montrer(d);
    // Import is called so; the name box has the keys, its pattern ready to be typed over.
    QCOMPARE(d.windowTitle(), b.etat.texte_caption(coche ? 746 : 338));
    QCOMPARE(d.Coche_convertir->text(), b.etat.texte_caption(339));
    QCOMPARE(d.Btn_Ok->text(), b.etat.texte_caption(10));
    QCOMPARE(d.btn_abandonner->text(), b.etat.texte_caption(11));
    QVERIFY(d.Btn_Ok->isDefault());
    QCOMPARE(d.Coche_convertir->isChecked(), coche);
    const QString depart = dossier_import ? b.import : b.exercices;
    QCOMPARE(d.dossier(), depart);
    // Import shows every file the editor reads.
    QCOMPARE(d.saisie_filtre->text(), b.etat.texte_caption(coche ? 916 : 808));
    QCOMPARE(textes(d.liste_fichiers), fichiers);
    QVERIFY(d.liste_fichiers->selectedItems().isEmpty());
    QCOMPARE(d.Etiq_chemin->textFormat(), Qt::PlainText);
    QVERIFY(d.Etiq_chemin->text().endsWith(QFileInfo(depart).fileName()));
    QCOMPARE(d.liste_repertoires->selectedItems().value(0)->data(Qt::UserRole).toString(), depart);
    QCOMPARE(d.focusWidget(), d.saisie_filtre);
    QCOMPARE(d.saisie_filtre->selectedText(), d.saisie_filtre->text());
    // The channel is only written when the dialog closes.
    QCOMPARE(b.etat.fichier_import, entree);
}

void tst_ouvre::import_sans_dossier()
{
    Banc b;
    QVERIFY(QDir(b.import).removeRecursively());
    ouvre d(b.etat);
    QCOMPARE(d.dossier(), b.maison);
    QVERIFY(d.Coche_convertir->isChecked());
    // The home folder's hidden entries stay out of sight; its text file is shown for import.
    QCOMPARE(textes(d.liste_fichiers), QStringList { "lettre.txt" });
    QVERIFY(item_repertoire(d, b.maison + "/Documents"));
    QVERIFY(!item_repertoire(d, b.maison + "/.cache"));
    QCOMPARE(d.liste_lecteurs->currentText(), b.etat.texte_caption(650));
}

void tst_ouvre::depart_manquant()
{
    Banc b;
    QTemporaryDir courant;
    const QString avant = QDir::currentPath();
    QVERIFY(QDir::setCurrent(courant.path()));
    QVERIFY(QDir(b.exercices).removeRecursively());
    b.etat.fichier_import = "1";
    {
        ouvre d(b.etat);
        QCOMPARE(d.dossier(), parcours::normaliser(courant.path()));
        QVERIFY(!d.Coche_convertir->isChecked());
    }
    // The dialog never moves the process's current folder.
    QCOMPARE(QDir::currentPath(), parcours::normaliser(courant.path()));
    QDir::setCurrent(avant);
}

void tst_ouvre::aller_dans_un_dossier()
{
    Banc b;
    const QString sous = peupler(b.exercices + "/<b>Été", { "c.ZUM", "notes.txt", "D.zum" });
    b.etat.fichier_import = "1";
    ouvre d(b.etat);
    montrer(d);
    const QString avant = QDir::currentPath();

    // A click only points at the folder.
    QListWidgetItem* item = item_repertoire(d, sous);
    QVERIFY(item);
    QCOMPARE(item->text().trimmed(), QStringLiteral("<b>Été"));
    cliquer(d.liste_repertoires, item);
    QCOMPARE(d.dossier(), b.exercices);

    double_cliquer(d.liste_repertoires, item);
    QCOMPARE(d.dossier(), sous);
    QCOMPARE(textes(d.liste_fichiers), (QStringList { "c.ZUM", "D.zum" }));
    QVERIFY(d.Etiq_chemin->text().endsWith("<b>Été"));
    QCOMPARE(d.Etiq_chemin->textFormat(), Qt::PlainText);
    QVERIFY(d.isVisible());
    QCOMPARE(QDir::currentPath(), avant);

    // Back up through the chain of parents.
    QListWidgetItem* parent = item_repertoire(d, b.exercices);
    QVERIFY(parent);
    double_cliquer(d.liste_repertoires, parent);
    QCOMPARE(d.dossier(), b.exercices);
    QCOMPARE(textes(d.liste_fichiers), (QStringList { "a.zum", "B.ZUM" }));

    // A folder gone since it was listed: a beep, and the dialog stays where it was.
    QListWidgetItem* vieux = item_repertoire(d, b.exercices + "/Vieux");
    QVERIFY(vieux);
    QVERIFY(QDir(b.exercices + "/Vieux").removeRecursively());
    double_cliquer(d.liste_repertoires, vieux);
    QCOMPARE(d.dossier(), b.exercices);
    QVERIFY(d.isVisible());
}

void tst_ouvre::entree_sur_les_dossiers()
{
    Banc b;
    b.etat.fichier_import = "1";
    ouvre d(b.etat);
    montrer(d);
    d.liste_repertoires->setFocus();
    // Enter on another folder opens it.
    QListWidgetItem* vieux = item_repertoire(d, b.exercices + "/Vieux");
    QVERIFY(vieux);
    d.liste_repertoires->setCurrentItem(vieux);
    QTest::keyClick(d.liste_repertoires, Qt::Key_Return);
    QCOMPARE(d.dossier(), b.exercices + "/Vieux");
    QVERIFY(d.isVisible());
    // Enter on the folder shown is OK: no file selected, so the dialog stays.
    QTest::keyClick(d.liste_repertoires, Qt::Key_Return);
    QVERIFY(d.isVisible());
    QCOMPARE(b.etat.fichier_import, QStringLiteral("1"));
    attendre_fin_double_clic();
}

void tst_ouvre::boite_du_chemin_data()
{
    QTest::addColumn<QString>("tape"); // "@" stands for the home folder of the bench
    QTest::addColumn<QString>("dossier");
    QTest::addColumn<QString>("fichier_choisi");
    QTest::addRow("a folder far away") << "@/Documents/Cours/CM1"
                                       << "@/Documents/Cours/CM1"
                                       << "";
    QTest::addRow("with blanks and a final slash") << "  @/Documents/  "
                                                   << "@/Documents"
                                                   << "";
    QTest::addRow("from the home folder") << "~/Documents/Cours"
                                          << "@/Documents/Cours"
                                          << "";
    QTest::addRow("a file: its folder, the file chosen") << "@/Documents/Cours/CM1/mots.zum"
                                                         << "@/Documents/Cours/CM1"
                                                         << "mots.zum";
    QTest::addRow("a file the filter hides") << "@/Documents/Cours/CM1/liste.csv"
                                             << "@/Documents/Cours/CM1"
                                             << "liste.csv";
}

// Enter in the path box goes to that folder and never closes the dialog.
void tst_ouvre::boite_du_chemin()
{
    QFETCH(QString, tape);
    QFETCH(QString, dossier);
    QFETCH(QString, fichier_choisi);
    Banc b;
    peupler(b.maison + "/Documents/Cours/CM1", { "mots.zum", "liste.csv" });
    b.etat.fichier_import = "1";
    ouvre d(b.etat);
    montrer(d);
    QCOMPARE(d.saisie_chemin->text(), QDir::toNativeSeparators(b.exercices));
    d.saisie_chemin->setFocus();
    d.saisie_chemin->selectAll();
    QTest::keyClicks(d.saisie_chemin, tape.replace("@", b.maison));
    QTest::keyClick(d.saisie_chemin, Qt::Key_Return);
    QCOMPARE(d.dossier(), dossier.replace("@", b.maison));
    QCOMPARE(d.saisie_chemin->text(), QDir::toNativeSeparators(d.dossier()));
    QVERIFY(d.isVisible());
    QCOMPARE(b.etat.fichier_import, QStringLiteral("1"));
    const QList<QListWidgetItem*> choisis = d.liste_fichiers->selectedItems();
    QCOMPARE(choisis.isEmpty() ? QString() : choisis.first()->text(), fichier_choisi);
}

void tst_ouvre::chemin_faux()
{
    Banc b;
    b.etat.fichier_import = "1";
    ouvre d(b.etat);
    montrer(d);
    QString texte;
    quand_fenetre<QMessageBox>([&](QMessageBox* m) {
        texte = m->text();
        m->accept();
    });
    d.saisie_chemin->setText(b.maison + "/Nulle part");
    QTest::keyClick(d.saisie_chemin, Qt::Key_Return);
    QTRY_COMPARE(texte, b.etat.texte_caption(656) + b.etat.fin_ligne + b.maison + "/Nulle part");
    QCOMPARE(d.dossier(), b.exercices);
    QVERIFY(d.isVisible());
    QCOMPARE(d.focusWidget(), d.saisie_chemin);
}

void tst_ouvre::taper_pour_sauter_data()
{
    QTest::addColumn<bool>("repertoires");
    QTest::addColumn<QString>("tape");
    QTest::addColumn<QString>("attendu");
    QTest::addRow("folder, despite its indentation") << true << "ma"
                                                     << "Maths";
    QTest::addRow("folder, case aside") << true << "geom"
                                        << "GEOMETRIE";
    QTest::addRow("folder, same letter walks on") << true << "mm"
                                                  << "Musique";
    QTest::addRow("file") << false << "vo"
                          << "vocabulaire.zum";
}

void tst_ouvre::taper_pour_sauter()
{
    QFETCH(bool, repertoires);
    QFETCH(QString, tape);
    QFETCH(QString, attendu);
    Banc b;
    const QString cours = peupler(b.maison + "/Cours",
        { "Anglais/", "GEOMETRIE/", "Maths/", "Musique/", "accents.zum", "verbes.zum", "vocabulaire.zum" });
    b.etat.fichier_import = "1";
    ouvre d(b.etat);
    montrer(d);
    QVERIFY(d.changer_dossier(cours));
    d.saisie_filtre->setText("*.zum");
    QListWidget* liste = repertoires ? d.liste_repertoires : d.liste_fichiers;
    liste->setFocus();
    QTest::keyClicks(liste, tape);
    QVERIFY(liste->currentItem());
    QCOMPARE(liste->currentItem()->text().trimmed(), attendu);
}

void tst_ouvre::filtre_data()
{
    QTest::addColumn<QString>("tape");
    QTest::addColumn<QStringList>("attendu");
    QTest::addRow("another pattern") << "*.TXT" << QStringList { "lisezmoi.txt" };
    QTest::addRow("blanks around") << "  *.zum  " << QStringList { "a.zum", "B.ZUM" };
    QTest::addRow("two patterns") << "*.txt;b*" << QStringList { "B.ZUM", "lisezmoi.txt" };
    QTest::addRow("empty: every file") << "" << QStringList { "a.zum", "B.ZUM", "lisezmoi.txt" };
    QTest::addRow("no match") << "*.doc" << QStringList {};
}

void tst_ouvre::filtre()
{
    QFETCH(QString, tape);
    QFETCH(QStringList, attendu);
    Banc b;
    b.etat.fichier_import = "1";
    ouvre d(b.etat);
    montrer(d);
    QListWidgetItem* a = item_fichier(d, "a.zum");
    QVERIFY(a);
    a->setSelected(true);
    d.saisie_filtre->selectAll();
    QTest::keyClick(d.saisie_filtre, Qt::Key_Delete);
    QTest::keyClicks(d.saisie_filtre, tape);
    QCOMPARE(textes(d.liste_fichiers), attendu);
    // A new list selects nothing, so OK cannot take a file that was not pointed at.
    QVERIFY(d.liste_fichiers->selectedItems().isEmpty());
}

void tst_ouvre::ok_sans_fichier()
{
    Banc b;
    b.etat.fichier_import = "1";
    ouvre d(b.etat);
    montrer(d);
    d.liste_fichiers->setFocus();
    QTest::mouseClick(d.Btn_Ok, Qt::LeftButton);
    QVERIFY(d.isVisible());
    QTest::keyClick(&d, Qt::Key_Return);
    QVERIFY(d.isVisible());
    QCOMPARE(b.etat.fichier_import, QStringLiteral("1"));
    // An empty list: the same.
    d.saisie_filtre->setText("*.doc");
    QTest::mouseClick(d.Btn_Ok, Qt::LeftButton);
    QVERIFY(d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
}

void tst_ouvre::choix_data()
{
    QTest::addColumn<QString>("entree");
    QTest::addColumn<bool>("changer_coche");
    QTest::addColumn<bool>("double_clic");
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QString>("drapeau");
    QTest::addRow("open, OK") << "1" << false << false << "B.ZUM"
                              << "0";
    QTest::addRow("open, box checked by hand") << "1" << true << false << "a.zum"
                                               << "1";
    QTest::addRow("open, double-click") << "1" << false << true << "a.zum"
                                        << "0";
    QTest::addRow("import, OK") << "" << false << false << "liste.ZUM"
                                << "1";
    QTest::addRow("import, box unchecked, double-click") << "" << true << true << "liste.ZUM"
                                                         << "0";
}

void tst_ouvre::choix()
{
    QFETCH(QString, entree);
    QFETCH(bool, changer_coche);
    QFETCH(bool, double_clic);
    QFETCH(QString, fichier);
    QFETCH(QString, drapeau);
    Banc b;
    b.etat.fichier_import = entree;
    ouvre d(b.etat);
    montrer(d);
    if (changer_coche)
        QTest::mouseClick(d.Coche_convertir, Qt::LeftButton, {}, QPoint(5, d.Coche_convertir->height() / 2));
    QListWidgetItem* item = item_fichier(d, fichier);
    QVERIFY(item);
    if (double_clic) {
        double_cliquer(d.liste_fichiers, item);
    } else {
        cliquer(d.liste_fichiers, item);
        QVERIFY(d.isVisible());
        QTest::mouseClick(d.Btn_Ok, Qt::LeftButton);
    }
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(b.etat.fichier_import, drapeau + d.dossier() + "/" + fichier);
    QVERIFY(QFileInfo(b.etat.fichier_import.mid(1)).isFile());
    attendre_fin_double_clic();

    // While the program runs, the box comes back as the teacher left it in this mode; the
    // other mode keeps its own.
    b.etat.fichier_import = entree;
    const ouvre encore(b.etat);
    QCOMPARE(encore.Coche_convertir->isChecked(), drapeau == "1");
    b.etat.fichier_import = entree == "1" ? "" : "1";
    const ouvre autre(b.etat);
    QCOMPARE(autre.Coche_convertir->isChecked(), entree == "1");
}

void tst_ouvre::choix_modal()
{
    // As the editor uses it: shown with exec(), answered by the keyboard.
    Banc b;
    b.etat.fichier_import = "";
    ouvre d(b.etat);
    quand_fenetre<ouvre>([](ouvre* o) {
        o->liste_fichiers->setFocus();
        QTest::keyClick(o->liste_fichiers, Qt::Key_Down);
        QTest::keyClick(o->liste_fichiers, Qt::Key_Return);
    });
    QCOMPARE(d.exec(), int(QDialog::Accepted));
    QCOMPARE(b.etat.fichier_import, "1" + b.import + "/dos.txt");
}

void tst_ouvre::abandon_data()
{
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("entree");
    QTest::addRow("button, open mode") << "button"
                                       << "1";
    QTest::addRow("Escape, open mode") << "escape"
                                       << "1";
    QTest::addRow("close button, import mode") << "close"
                                               << "1/ancien/choix.txt";
    QTest::addRow("Escape after a selection") << "selection"
                                              << "";
}

void tst_ouvre::abandon()
{
    QFETCH(QString, comment);
    QFETCH(QString, entree);
    Banc b;
    b.etat.fichier_import = entree;
    ouvre d(b.etat);
    quand_fenetre<ouvre>([comment](ouvre* o) {
        if (comment == "button") {
            QTest::mouseClick(o->btn_abandonner, Qt::LeftButton);
        } else if (comment == "close") {
            o->close();
        } else {
            if (comment == "selection")
                cliquer(o->liste_fichiers, o->liste_fichiers->item(0));
            QTest::keyClick(o, Qt::Key_Escape);
        }
    });
    QCOMPARE(d.exec(), int(QDialog::Rejected));
    QCOMPARE(b.etat.fichier_import, QString());
    attendre_fin_double_clic();
}

void tst_ouvre::lecteurs_changes()
{
    Banc b;
    b.etat.fichier_import = "1";
    ouvre d(b.etat);
    montrer(d);
    // The home folder is the first place offered.
    QCOMPARE(d.liste_lecteurs->itemText(0), b.etat.texte_caption(650));
    d.liste_lecteurs->setCurrentIndex(0);
    emit d.liste_lecteurs->activated(0);
    QCOMPARE(d.dossier(), b.maison);
    QCOMPARE(textes(d.liste_fichiers), QStringList {});

    // The root volume, which holds the exercise folder.
    int racine = -1;
    for (int i = 1; i < d.liste_lecteurs->count(); ++i)
        if (d.liste_lecteurs->itemText(i).startsWith("/ ") || d.liste_lecteurs->itemText(i) == "/")
            racine = i;
    if (racine >= 0) {
        d.liste_lecteurs->setCurrentIndex(racine);
        emit d.liste_lecteurs->activated(racine);
        QCOMPARE(d.dossier(), QStringLiteral("/"));
    }

    // A place gone since the list was made: ignored without a word, nothing moves.
    QVERIFY(d.changer_dossier(b.exercices));
    const int lecteur_exercices = d.liste_lecteurs->currentIndex();
    QVERIFY(lecteur_exercices > 0);
    QVERIFY(QDir(b.maison).removeRecursively());
    d.liste_lecteurs->setCurrentIndex(0);
    emit d.liste_lecteurs->activated(0);
    QCOMPARE(d.dossier(), b.exercices);
    QCOMPARE(d.liste_lecteurs->currentIndex(), lecteur_exercices);
    QVERIFY(d.isVisible());
}

void tst_ouvre::fin_du_clic_data()
{
    QTest::addColumn<bool>("par_ok");
    QTest::addRow("double-click on a file") << false;
    QTest::addRow("double-click on OK") << true;
}

void tst_ouvre::fin_du_clic()
{
    // A window beneath the dialog, at the place where the click closes it.
    QFETCH(bool, par_ok);
    Banc b;
    b.etat.fichier_import = "1";
    ouvre d(b.etat);
    montrer(d);
    QListWidgetItem* item = item_fichier(d, "a.zum");
    QVERIFY(item);
    const QPoint global = par_ok
        ? d.Btn_Ok->mapToGlobal(d.Btn_Ok->rect().center())
        : d.liste_fichiers->viewport()->mapToGlobal(d.liste_fichiers->visualItemRect(item).center());

    QPushButton dessous;
    dessous.resize(60, 30);
    dessous.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dessous));
    const QPoint centre(30, 15);
    dessous.move(dessous.pos() + global - dessous.mapToGlobal(centre));
    QTRY_COMPARE(dessous.mapToGlobal(centre), global);
    QSignalSpy clics(&dessous, &QPushButton::clicked);

    if (par_ok) {
        cliquer(d.liste_fichiers, item);
        QTest::mouseClick(d.Btn_Ok, Qt::LeftButton, {}, d.Btn_Ok->rect().center());
        QVERIFY(!d.isVisible());
        // The second click of the double-click: a double-click event, then its release.
        QTest::mouseDClick(&dessous, Qt::LeftButton, {}, centre);
        QTest::mouseRelease(&dessous, Qt::LeftButton, {}, centre);
    } else {
        double_cliquer(d.liste_fichiers, item);
        QVERIFY(!d.isVisible());
        // The release of the second click.
        QTest::mouseRelease(&dessous, Qt::LeftButton, {}, centre);
    }
    QCOMPARE(b.etat.fichier_import, "0" + b.exercices + "/a.zum");
    QCOMPARE(clics.count(), 0);
    // A click made later is the user's own.
    attendre_fin_double_clic();
    QTest::mouseClick(&dessous, Qt::LeftButton, {}, centre);
    QCOMPARE(clics.count(), 1);
}

// A full file path typed in the path box, then OK: that file is chosen, whatever the filter.
// A file that does not exist is called a file in the message.
void tst_ouvre::ok_avec_chemin_tape()
{
    Banc b;
    b.etat.fichier_import = "1";
    ouvre d(b.etat);
    montrer(d);
    d.saisie_chemin->setText(b.import + "/dos.txt");
    QTest::mouseClick(d.Btn_Ok, Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(b.etat.fichier_import, "0" + b.import + "/dos.txt");
    attendre_fin_double_clic();

    b.etat.fichier_import = "1";
    ouvre e(b.etat);
    montrer(e);
    e.saisie_chemin->setText(b.import + "/absent.csv");
    QString texte;
    quand_fenetre<QMessageBox>([&](QMessageBox* m) {
        texte = m->text();
        m->accept();
    });
    QTest::mouseClick(e.Btn_Ok, Qt::LeftButton);
    QTRY_COMPARE(texte, b.etat.texte_caption(917) + b.etat.fin_ligne + b.import + "/absent.csv");
    QCOMPARE(b.etat.fichier_import, QStringLiteral("1"));
    attendre_fin_double_clic();
}

void tst_ouvre::nom_tape_data()
{
    QTest::addColumn<QString>("tape"); // "@" stands for the home folder of the bench
    QTest::addColumn<bool>("par_ok"); // else Return in the box
    QTest::addColumn<QString>("choisi"); // the file handed back, empty when the dialog stays
    QTest::addColumn<QString>("dossier"); // the folder shown then, when it stays
    QTest::addColumn<bool>("message");
    QTest::addRow("a full path, Return") << "@/Documents/Cours/mots.zum" << false << "@/Documents/Cours/mots.zum"
                                         << "" << false;
    QTest::addRow("a full path, OK") << "@/Documents/Cours/liste.csv" << true << "@/Documents/Cours/liste.csv"
                                     << "" << false;
    QTest::addRow("from the home folder") << "~/lettre.txt" << false << "@/lettre.txt"
                                          << "" << false;
    QTest::addRow("a name in the folder shown") << "lisezmoi.txt" << false << "#/lisezmoi.txt"
                                                << "" << false;
    QTest::addRow("a folder: shown, the pattern back") << "@/Documents/Cours" << false << ""
                                                       << "@/Documents/Cours" << false;
    QTest::addRow("no such file") << "@/Documents/absent.zum" << false << ""
                                  << "#" << true;
}

// The name box takes a name or a full path as well as a pattern: Return or OK opens that file.
void tst_ouvre::nom_tape()
{
    QFETCH(QString, tape);
    QFETCH(bool, par_ok);
    QFETCH(QString, choisi);
    QFETCH(QString, dossier);
    QFETCH(bool, message);
    Banc b;
    peupler(b.maison + "/Documents/Cours", { "mots.zum", "liste.csv" });
    b.etat.fichier_import = "1";
    const auto chemin = [&b](QString t) { return t.replace("@", b.maison).replace("#", b.exercices); };
    ouvre d(b.etat);
    montrer(d);
    QString texte;
    if (message)
        quand_fenetre<QMessageBox>([&](QMessageBox* m) {
            texte = m->text();
            m->accept();
        });
    // Typed over the pattern, as the keys find the box on opening.
    QTest::keyClicks(d.saisie_filtre, chemin(tape));
    if (par_ok)
        QTest::mouseClick(d.Btn_Ok, Qt::LeftButton);
    else
        QTest::keyClick(d.saisie_filtre, Qt::Key_Return);
    if (!choisi.isEmpty()) {
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(b.etat.fichier_import, "0" + chemin(choisi));
    } else {
        QVERIFY(d.isVisible());
        QCOMPARE(b.etat.fichier_import, QStringLiteral("1"));
        QCOMPARE(d.dossier(), chemin(dossier));
        if (message) {
            QTRY_COMPARE(texte, b.etat.texte_caption(917) + b.etat.fin_ligne + chemin(tape));
            QCOMPARE(d.saisie_filtre->text(), chemin(tape));
        } else {
            QCOMPARE(d.saisie_filtre->text(), b.etat.texte_caption(808));
            QCOMPARE(textes(d.liste_fichiers), QStringList { "mots.zum" });
        }
        QCOMPARE(d.focusWidget(), d.saisie_filtre);
    }
    attendre_fin_double_clic();
}

// Tab into the file list puts the keys on a file without choosing it; Return opens that file.
void tst_ouvre::entree_sur_le_fichier_des_touches()
{
    Banc b;
    b.etat.fichier_import = "1";
    ouvre d(b.etat);
    montrer(d);
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QCOMPARE(d.focusWidget(), d.saisie_filtre);
    QTest::keyClick(d.saisie_filtre, Qt::Key_Tab);
    QCOMPARE(d.focusWidget(), d.liste_fichiers);
    QVERIFY(d.liste_fichiers->selectedItems().isEmpty());
    QVERIFY(d.liste_fichiers->currentItem());
    const QString ici = d.liste_fichiers->currentItem()->text();
    QTest::keyClick(d.liste_fichiers, Qt::Key_Return);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(b.etat.fichier_import, "0" + b.exercices + "/" + ici);
}

// What a screen reader says of each control: a name of its own, never the value shown, and the
// folders without the blanks that draw their tree.
void tst_ouvre::noms_lus()
{
    Banc b;
    b.etat.fichier_import = "1";
    ouvre d(b.etat);
    montrer(d);
    const QList<std::pair<QWidget*, int>> attendus { { d.saisie_chemin, 740 }, { d.saisie_filtre, 741 },
        { d.liste_fichiers, 743 }, { d.liste_repertoires, 744 } };
    for (const auto& [controle, caption] : attendus)
        QCOMPARE(QAccessible::queryAccessibleInterface(controle)->text(QAccessible::Name),
            b.etat.texte_caption(caption));
    // The drive box is read by its entry here: its name comes from the label it is the buddy of.
    QStringList etiquettes;
    for (const auto& [i, r] : QAccessible::queryAccessibleInterface(d.liste_lecteurs)->relations(QAccessible::Label))
        etiquettes << i->text(QAccessible::Name);
    QCOMPARE(etiquettes, QStringList { b.etat.texte_caption(745) });
    // One control is said focused, the one with the keys: no list's line beside it, whether the
    // folder shown or a line the keys left.
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QCOMPARE(focus_lus(QAccessible::queryAccessibleInterface(&d)),
        QStringList { b.etat.texte_caption(741) });
    d.liste_fichiers->setFocus(Qt::TabFocusReason);
    QVERIFY(d.liste_fichiers->currentItem());
    d.saisie_filtre->setFocus(Qt::BacktabFocusReason);
    QCOMPARE(focus_lus(QAccessible::queryAccessibleInterface(&d)),
        QStringList { b.etat.texte_caption(741) });
    // The keys back in the folder list land on the folder shown.
    d.liste_repertoires->setFocus(Qt::TabFocusReason);
    QCOMPARE(d.liste_repertoires->currentItem()->data(Qt::UserRole).toString(), b.exercices);
    QAccessibleInterface* dossiers = QAccessible::queryAccessibleInterface(d.liste_repertoires);
    QVERIFY(dossiers->childCount() >= 2);
    for (int i = 0; i < dossiers->childCount(); ++i) {
        const QString nom = dossiers->child(i)->text(QAccessible::Name);
        QVERIFY2(!nom.isEmpty() && !nom.startsWith(' '), qPrintable(nom));
    }
}

QTEST_MAIN(tst_ouvre)
#include "tst_ouvre.moc"
