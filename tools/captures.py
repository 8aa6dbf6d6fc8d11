#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 ZUMI contributors
"""Takes the teacher's guide's pictures from the real program: guide/images/*.png.

    python3 tools/captures.py [build folder]

Needs a built program (cmake --build build --target zumi zumi_son) and the packages xvfb,
xdotool and imagemagick. The program is installed as the package installs it into a temporary
folder and started on a private virtual screen of 800 x 600 pixels, with a private home and
desktop (no browser or word processor opens), on a small sample class. Each window is brought
to the state its page describes and the whole screen is saved, or only the box when a small
message is the subject. Run it again whenever a window changes; tests/guide checks that every
picture the pages name exists at the size the page gives.

The paths the pictures show are those of any school: the script runs in a mount namespace of
its own (unshare, package util-linux) where /home and /srv are empty, the teacher's home is
/home/martin and the class folder /srv/ecole/zumi/ce2.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

RACINE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
IMAGES = os.path.join(RACINE, "guide", "images")
LARGEUR, HAUTEUR = 800, 600
# The title of the start window.
DEPART = "ZUMI - les exerciseurs"

# The sample class: twelve pupils, a few results each (date, exercise, pairs, found, help,
# errors, seconds). Titles are those of the sample exercises.
ELEVES = ["Léa", "Hugo", "Chloé", "Lucas", "Manon", "Inès", "Noah", "Jade", "Adam", "Zoé",
          "Louis", "Emma"]
TITRES = ["La table de 7", "Les animaux en anglais", "Les contraires", "Les synonymes",
          "Masculin et féminin"]
# A word list as a spreadsheet saves it.
FETES = """Noël;décembre
Épiphanie;janvier
Chandeleur;février
Mardi gras;février ou mars
Pâques;mars ou avril
Fête du travail;1er mai
Fête de la musique;21 juin
Fête nationale;14 juillet
Toussaint;1er novembre
Armistice;11 novembre
Nouvel an;1er janvier
Saint-Valentin;14 février
Poisson d'avril;1er avril
Ascension;mai ou juin
"""


def lancer_xvfb(largeur, hauteur):
    """A private Xvfb of that size on the first free display: (its process, its DISPLAY)."""
    lecture, ecriture = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(ecriture), "-screen", "0", f"{largeur}x{hauteur}x24",
         "-dpi", "96", "-nolisten", "tcp", "-noreset"],
        pass_fds=(ecriture,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(ecriture)
    numero = b""
    while not numero.endswith(b"\n"):
        morceau = os.read(lecture, 16)
        if not morceau:
            raise SystemExit("Xvfb did not start")
        numero += morceau
    os.close(lecture)
    return xvfb, ":" + numero.decode().strip()


class Ecran:
    """A private virtual screen, and the commands that work on it."""

    def __init__(self, env):
        self.xvfb, affichage = lancer_xvfb(LARGEUR, HAUTEUR)
        self.env = dict(env, DISPLAY=affichage)

    def fermer(self):
        self.xvfb.terminate()
        self.xvfb.wait()

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *map(str, args)], env=self.env, check=False,
                              capture_output=True, text=True).stdout

    def fenetre(self, nom, delai=20):
        """The id of the visible window whose title is `nom`, waiting for it."""
        fin = time.time() + delai
        while time.time() < fin:
            ids = self.xdotool("search", "--onlyvisible", "--name", f"^{nom}$").split()
            if ids:
                time.sleep(0.8)  # painted
                return ids[-1]
            time.sleep(0.2)
        raise SystemExit(f"no window named {nom!r}")

    def clic_ecran(self, x, y, bouton=1, fois=1):
        """A click at (x, y) of the screen."""
        self.xdotool("mousemove", x, y)
        time.sleep(0.2)
        self.xdotool("click", "--repeat", fois, "--delay", 90, bouton)
        time.sleep(0.8)

    def touche(self, *touches):
        for t in touches:
            self.xdotool("key", t)
            time.sleep(0.4)

    def taper(self, texte):
        self.xdotool("type", "--delay", 40, texte)
        time.sleep(0.4)

    def capture(self, nom, fenetre="root"):
        """The whole screen, or the window of that id alone."""
        chemin = os.path.join(IMAGES, nom + ".png")
        time.sleep(0.6)
        subprocess.run(["import", "-window", fenetre, "-strip", "PNG24:" + chemin],
                       env=self.env, check=True)
        taille = subprocess.run(["identify", "-format", "%w %h", chemin], check=True,
                                capture_output=True, text=True).stdout
        print("  " + os.path.relpath(chemin, RACINE) + " " + taille)


def installer(construction, prefixe):
    subprocess.run(["cmake", "--install", construction, "--prefix", prefixe],
                   check=True, stdout=subprocess.DEVNULL)


def fiche_eleve(nom):
    octets = nom.encode("cp1252")[:15]
    return octets + b" " * (15 - len(octets)) + b"   "


def ligne_resultat(date, titre, total, trouve, aide, erreurs, secondes):
    titre = titre.encode("cp1252")[:45]
    champs = [date.encode(), titre + b" " * (45 - len(titre))]
    champs += [str(n).rjust(4).encode() for n in (total, trouve, aide, erreurs, secondes)]
    return b"|".join(champs) + b"|\r\n"


def remplir_classe(dossier_groupes, dossier_bilan):
    """Twelve pupils in class 0 and a few weeks of results."""
    fiches = b"".join(fiche_eleve(n) for n in ELEVES)
    with open(os.path.join(dossier_groupes, "GROUPE00.DAT"), "wb") as f:
        f.write(fiches + b" " * (44 * 18 - len(fiches)))
    for i, _ in enumerate(ELEVES):
        lignes = b""
        for j, titre in enumerate(TITRES):
            if (i + j) % 4 == 3:
                continue  # not done yet
            for essai in range(1 + (i + j) % 3):
                trouve = min(12, 6 + (i * 3 + j * 5) % 7 + essai * 2)
                erreurs = max(0, (i + 2 * j) % 6 - essai * 2)
                jour = 2 + j * 4 + essai * 2
                lignes += ligne_resultat(f"26-11-{jour:02d}", titre, 12, trouve, essai % 2,
                                         erreurs, 140 - essai * 25 - (i % 5) * 6)
        with open(os.path.join(dossier_bilan, f"ZUM_00{i:02d}.DAT"), "wb") as f:
            f.write(lignes)


def trouver(racine, nom):
    for dossier, _, fichiers in os.walk(racine):
        if nom in fichiers:
            return os.path.join(dossier, nom)
    raise SystemExit(f"{nom} is not in {racine}")


def isoler():
    """Runs this script again in a mount namespace where /home and /srv are empty folders of
    its own; returns once inside it."""
    if os.environ.get("ZUMI_CAPTURES_ISOLE") == "1":
        for dossier in ("/home", "/srv"):
            subprocess.run(["mount", "-t", "tmpfs", "-o", "mode=755", "captures", dossier], check=True)
        return
    options = ["-m", "--propagation", "private"]
    if os.geteuid() != 0:
        options.insert(0, "-r")  # a user namespace, where this account may mount
    code = subprocess.run(["unshare", *options, sys.executable, os.path.abspath(__file__), *sys.argv[1:]],
                          env=dict(os.environ, ZUMI_CAPTURES_ISOLE="1")).returncode
    raise SystemExit(code)


def main():
    construction = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(RACINE, "build"))
    for outil in ("Xvfb", "xdotool", "import", "identify", "cmake", "unshare"):
        if not shutil.which(outil):
            raise SystemExit(f"{outil} is missing (packages xvfb, xdotool, imagemagick, cmake, util-linux)")
    isoler()
    os.makedirs(IMAGES, exist_ok=True)
    tmp = tempfile.mkdtemp(prefix="zumi-")
    programme = os.path.join(tmp, "usr", "bin", "zumi")
    installer(construction, os.path.join(tmp, "usr"))
    maison = "/home/martin"
    ecole = "/srv/ecole/zumi"
    os.makedirs(maison)
    env = {"HOME": maison, "PATH": "/usr/bin:/bin", "LANG": "C.UTF-8",
           "XDG_DATA_HOME": os.path.join(tmp, "xdg", "data"),
           "XDG_CONFIG_HOME": os.path.join(tmp, "xdg", "config"),
           "XDG_DATA_DIRS": "/usr/share", "XDG_CONFIG_DIRS": os.path.join(tmp, "xdg", "etc"),
           "XDG_RUNTIME_DIR": os.path.join(tmp, "xdg", "run")}
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    ecran = Ecran(env)
    processus = []

    def demarrer(dossier_classe, *args):
        p = subprocess.Popen([programme, *args], env=dict(ecran.env, ZUMI_DOSSIER=dossier_classe),
                             cwd=maison, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        processus.append(p)
        return p

    def arreter(p):
        p.terminate()
        p.wait()

    try:
        etapes(ecran, demarrer, arreter, ecole, maison)
    finally:
        for p in processus:
            if p.poll() is None:
                p.kill()
                p.wait()
        ecran.fermer()
        shutil.rmtree(tmp, ignore_errors=True)


def etapes(ecran, demarrer, arreter, ecole, maison):
    """The windows, in the order a teacher meets them. Places are those of the windows on an
    800 x 600 screen without a window manager, where every window has a fixed place."""
    classe = os.path.join(ecole, "ce2")
    clic = ecran.clic_ecran

    # First start: the question, then the settings of the new class.
    p = demarrer(classe)
    ecran.capture("premier-demarrage", ecran.fenetre("ZUMI"))
    ecran.touche("Return")
    ecran.fenetre("Réglages de la classe")
    ecran.taper("CE2 de Mme Martin")
    # Five exercises offered to the class: chosen in the upper list, moved down.
    clic(200, 155)
    for y in (168, 194, 220, 233):
        ecran.xdotool("keydown", "ctrl")
        clic(200, y)
        ecran.xdotool("keyup", "ctrl")
    clic(642, 297)
    ecran.xdotool("mousemove", 676, 479)  # over "?": its tip in the bottom line
    ecran.capture("reglages")
    clic(676, 114)  # x: saved
    ecran.fenetre(DEPART)
    ecran.touche("Return")  # the start window's button
    time.sleep(1)
    arreter(p)

    # The sample class and its results, then a start as on any morning.
    remplir_classe(os.path.dirname(trouver(ecole, "GROUPE00.DAT")), os.path.join(classe, "_bilan"))
    p = demarrer(classe)
    ecran.fenetre(DEPART)
    ecran.touche("Return")
    ecran.capture("accueil")

    # A pupil's results: chosen, then a right click; two lines selected.
    clic(169, 190)
    clic(169, 190, bouton=3)
    clic(300, 270)
    ecran.xdotool("keydown", "ctrl")
    clic(300, 283)
    ecran.xdotool("keyup", "ctrl")
    ecran.capture("resultats")
    ecran.touche("Escape")

    # The settings again, and the class overview with one pupil's progress in one exercise.
    clic(406, 152)
    ecran.touche("Return")
    ecran.fenetre("Réglages de la classe")
    clic(608, 114)
    ecran.fenetre("Résultats de la classe")
    clic(276, 102)
    ecran.capture("vue-classe")
    ecran.touche("Escape")

    # The editor on a sample exercise not offered to the class; its help text.
    clic(200, 155, fois=2)
    ecran.fenetre("Éditeur d'exercices : .*")
    ecran.capture("editeur")
    clic(567, 524)
    ecran.capture("editeur-aide")
    clic(567, 524)

    # A word list saved by a spreadsheet, imported.
    with open(os.path.join(maison, "fetes.csv"), "w", encoding="utf-8") as f:
        f.write(FETES)
    clic(124, 133)  # Fichier
    clic(156, 193)  # Importer...
    ecran.fenetre("Ouvrir un fichier")
    clic(329, 206)
    ecran.touche("ctrl+a")
    ecran.taper("*.csv")
    clic(271, 383)  # not a DOS file
    clic(320, 230)
    ecran.capture("import-fichier")
    clic(415, 415)  # OK
    time.sleep(1)
    ecran.capture("import-tableur")
    ecran.touche("Return", "Escape")
    ecran.touche("Return")  # the imported list is not kept
    ecran.touche("Escape")  # the settings, unchanged

    # The pupil's road: the exercise list, the board with one card chosen.
    clic(169, 190)
    clic(169, 190)
    ecran.fenetre("Léa - Exercices")
    ecran.capture("exercices")
    clic(250, 161)
    time.sleep(2)
    clic(321, 307)
    ecran.capture("exercice")
    clic(661, 491)  # Quitter: the result is written, and noted in the day's report
    time.sleep(1.5)

    # Leaving: what to do with the day's report.
    ecran.touche("Escape")
    ecran.fenetre("Bilan du jour")
    ecran.capture("bilan-du-jour")
    ecran.touche("Return")
    p.wait(timeout=20)

    # A class folder that cannot serve: the message that names it.
    p = demarrer("ecole/ce2")
    ecran.capture("dossier-refuse", ecran.fenetre("ZUMI"))
    arreter(p)


if __name__ == "__main__":
    main()
