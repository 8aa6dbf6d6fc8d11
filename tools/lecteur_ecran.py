#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 ZUMI contributors
"""What a screen reader is told by the program: its accessibility tree and events, through AT-SPI.

    /usr/bin/python3 tools/lecteur_ecran.py arbre [FENETRE]   the tree of the running program
    /usr/bin/python3 tools/lecteur_ecran.py ecoute FICHIER    the events, one a line, until killed
    /usr/bin/python3 tools/lecteur_ecran.py essai LxH DOSSIER [build folder]

`arbre` and `ecoute` work on a program started with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 in the
same D-Bus session. `essai` does a teacher's tasks with the keys alone on a private virtual
screen of L x H pixels, in a D-Bus session of its own with the AT-SPI bus: it writes in DOSSIER
the tree of each window (arbre-*.txt), the events heard meanwhile (evenements.txt), the screen
of each step (*.png) and what it checked (essai.txt). Needs the packages xvfb, xdotool,
imagemagick, dbus-daemon, at-spi2-core and python3-pyatspi (run with Debian's /usr/bin/python3).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

RACINE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
LANCEUR_BUS = "/usr/libexec/at-spi-bus-launcher"


# --- Reading the tree -----------------------------------------------------------------------

def etats(objet):
    import pyatspi
    s = objet.getState()
    noms = []
    for etat, mot in ((pyatspi.STATE_FOCUSED, "focused"), (pyatspi.STATE_CHECKED, "checked"),
                      (pyatspi.STATE_SELECTED, "selected"), (pyatspi.STATE_FOCUSABLE, "focusable")):
        if s.contains(etat):
            noms.append(mot)
    if not s.contains(pyatspi.STATE_SHOWING):
        noms.append("NOT-SHOWING")
    if not s.contains(pyatspi.STATE_ENABLED):
        noms.append("disabled")
    return noms


def valeur(objet):
    try:
        v = objet.queryValue()
        return v.currentValue
    except Exception:
        return None


def lu(objet):
    """What a screen reader says of an object that takes the focus: name, role, states,
    description."""
    morceaux = [objet.name or "(no name)", objet.getRoleName()]
    s = [e for e in etats(objet) if e in ("checked", "selected")]
    if s:
        morceaux.append(" ".join(s))
    if objet.description:
        morceaux.append("« " + objet.description + " »")
    return ", ".join(morceaux)


def ecrire_arbre(objet, sortie, profondeur=0, limite=400):
    lignes = [0]

    def visiter(o, p):
        if lignes[0] >= limite or o is None:
            return
        lignes[0] += 1
        texte = f"{'  ' * p}[{o.getRoleName()}] {o.name!r}"
        if o.description:
            texte += f" desc={o.description!r}"
        v = valeur(o)
        if v is not None:
            texte += f" value={v}"
        e = etats(o)
        if e:
            texte += " {" + " ".join(e) + "}"
        sortie.write(texte + "\n")
        for i in range(o.childCount):
            try:
                visiter(o.getChildAtIndex(i), p + 1)
            except Exception as erreur:  # a child gone meanwhile
                sortie.write(f"{'  ' * (p + 1)}<{erreur}>\n")

    visiter(objet, profondeur)
    if lignes[0] >= limite:
        sortie.write("  ... (cut)\n")


def programme():
    import pyatspi
    bureau = pyatspi.Registry.getDesktop(0)
    for i in range(bureau.childCount):
        app = bureau.getChildAtIndex(i)
        if app is not None and app.name == "zumi":
            return app
    return None


def arbre(fenetre=None, sortie=sys.stdout):
    app = programme()
    if app is None:
        raise SystemExit("the program is not on the AT-SPI bus")
    for i in range(app.childCount):
        f = app.getChildAtIndex(i)
        if f is None:
            continue
        if fenetre and fenetre not in (f.name or ""):
            continue
        ecrire_arbre(f, sortie)


# --- Listening to events ----------------------------------------------------------------------

def ecoute(chemin):
    import pyatspi
    journal = open(chemin, "a", encoding="utf-8", buffering=1)
    debut = time.monotonic()

    def noter(evenement):
        try:
            source = evenement.source
            if source is None:
                return
            app = source.getApplication()
            if app is None or app.name != "zumi":
                return
            t = f"{time.monotonic() - debut:8.3f}"
            type_ = evenement.type
            if type_.startswith("object:state-changed:focused"):
                if evenement.detail1:
                    journal.write(f"{t} FOCUS   {lu(source)}\n")
            elif type_.startswith("object:state-changed:"):
                journal.write(f"{t} {type_[21:]}={evenement.detail1} {lu(source)}\n")
            elif type_.startswith("object:property-change:accessible-name"):
                journal.write(f"{t} NAME    [{source.getRoleName()}] {source.name!r}\n")
            elif type_.startswith("object:property-change:accessible-description"):
                journal.write(f"{t} DESC    [{source.getRoleName()}] {source.description!r}\n")
            elif type_.startswith("object:property-change:accessible-value") or \
                    type_.startswith("object:value-changed"):
                journal.write(f"{t} VALUE   [{source.getRoleName()}] {source.name!r} {valeur(source)}\n")
            elif type_.startswith("object:announcement"):
                journal.write(f"{t} ANNOUNCE {evenement.any_data!r}\n")
            elif type_.startswith("window:activate"):
                journal.write(f"{t} WINDOW  {source.name!r}\n")
        except Exception as erreur:
            journal.write(f"? {evenement.type}: {erreur}\n")

    pyatspi.Registry.registerEventListener(
        noter, "object:state-changed:focused", "object:state-changed:checked",
        "object:state-changed:selected", "object:property-change:accessible-name",
        "object:property-change:accessible-description", "object:property-change:accessible-value",
        "object:value-changed", "window:activate")
    pyatspi.Registry.start()


# --- A teacher's tasks, keys only ---------------------------------------------------------------

class Essai:
    def __init__(self, taille, dossier, construction):
        sys.path.insert(0, os.path.join(RACINE, "tools"))
        import captures
        self.captures = captures
        self.largeur, self.hauteur = (int(n) for n in taille.split("x"))
        self.dossier = os.path.abspath(dossier)
        os.makedirs(self.dossier, exist_ok=True)
        self.construction = os.path.abspath(construction)
        self.rapport = open(os.path.join(self.dossier, "essai.txt"), "w", encoding="utf-8",
                            buffering=1)

    def noter(self, texte):
        print(texte)
        self.rapport.write(texte + "\n")

    def attendre(self, condition, delai=15, quoi=""):
        fin = time.time() + delai
        while time.time() < fin:
            if condition():
                return True
            time.sleep(0.2)
        self.noter(f"  NOT SEEN: {quoi}")
        return False

    def touche(self, *touches, pause=0.5):
        for t in touches:
            self.marquer(f"key {t}")
            subprocess.run(["xdotool", "key", t], env=self.env, check=False)
            time.sleep(pause)

    def taper(self, texte):
        self.marquer(f"type {texte!r}")
        subprocess.run(["xdotool", "type", "--delay", "40", texte], env=self.env, check=False)
        time.sleep(0.5)

    def tab_jusqua(self, nom, fois=12):
        """Tab until the focus is on a control whose name holds `nom`."""
        for _ in range(fois):
            self.touche("Tab")
            with open(self.evenements, encoding="utf-8") as f:
                focus = [l for l in f if " FOCUS " in l]
            if focus and nom in focus[-1]:
                return True
        self.noter(f"  NOT REACHED: {nom!r}")
        return False

    def marquer(self, texte):
        with open(self.evenements, "a", encoding="utf-8") as f:
            f.write(f"--- {texte}\n")

    def fenetre(self, nom, delai=20):
        ids = []

        def vue():
            ids[:] = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", nom],
                                    env=self.env, capture_output=True, text=True).stdout.split()
            return bool(ids)

        ok = self.attendre(vue, delai, f"window {nom!r}")
        time.sleep(1.0)
        return ok

    def capture(self, nom):
        time.sleep(0.6)
        subprocess.run(["import", "-window", "root", "-strip",
                        "PNG24:" + os.path.join(self.dossier, f"{nom}-{self.largeur}x{self.hauteur}.png")],
                       env=self.env, check=False)

    def arbre(self, nom, fenetre=None):
        time.sleep(0.5)
        with open(os.path.join(self.dossier, f"arbre-{nom}.txt"), "w", encoding="utf-8") as f:
            try:
                arbre(fenetre, f)
            except SystemExit as erreur:
                f.write(str(erreur) + "\n")

    def lancer(self):
        tmp = tempfile.mkdtemp(prefix="zumi-lecteur-")
        self.tmp = tmp
        self.captures.installer(self.construction, os.path.join(tmp, "usr"))
        self.programme_zumi = os.path.join(tmp, "usr", "bin", "zumi")
        maison = os.path.join(tmp, "home", "martin")
        os.makedirs(maison)
        self.maison = maison
        # The word processor: a harmless command that keeps a copy of what it was given.
        self.imprime = os.path.join(tmp, "imprime.rtf")
        donnees = os.path.join(tmp, "xdg", "data")
        config = os.path.join(tmp, "xdg", "config")
        os.makedirs(os.path.join(donnees, "applications"))
        os.makedirs(config)
        with open(os.path.join(donnees, "applications", "imprimante-essai.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Imprimante d'essai\n"
                    f"Exec=/bin/cp %f {self.imprime}\nMimeType=application/rtf;text/rtf;\n")
        with open(os.path.join(config, "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\napplication/rtf=imprimante-essai.desktop\n"
                    "text/rtf=imprimante-essai.desktop\n")
        env = dict(os.environ, HOME=maison, LANG="C.UTF-8", XDG_DATA_HOME=donnees,
                   XDG_CONFIG_HOME=config, XDG_DATA_DIRS="/usr/share",
                   XDG_CONFIG_DIRS=os.path.join(tmp, "xdg", "etc"),
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        from captures import lancer_xvfb
        self.xvfb, env["DISPLAY"] = lancer_xvfb(self.largeur, self.hauteur)
        self.env = env
        self.evenements = os.path.join(self.dossier, "evenements.txt")
        open(self.evenements, "w").close()
        self.ecouteur = subprocess.Popen([sys.executable, os.path.abspath(__file__), "ecoute",
                                          self.evenements], env=env)
        time.sleep(1.5)

    def demarrer(self, classe):
        return subprocess.Popen([self.programme_zumi], env=dict(self.env, ZUMI_DOSSIER=classe),
                                cwd=self.maison, stdout=subprocess.DEVNULL,
                                stderr=open(os.path.join(self.dossier, "zumi.log"), "a"))

    def fermer(self):
        self.ecouteur.terminate()
        self.ecouteur.wait()
        self.xvfb.terminate()
        self.xvfb.wait()
        shutil.rmtree(self.tmp, ignore_errors=True)


def essai(taille, dossier, construction):
    e = Essai(taille, dossier, construction)
    e.lancer()
    try:
        etapes(e)
    finally:
        e.fermer()


def lire(chemin, codage="cp1252"):
    try:
        with open(chemin, "rb") as f:
            return f.read().decode(codage, errors="replace")
    except OSError:
        return ""


def etapes(e):
    """The teacher's road, keys only. The steps follow the windows' Tab orders."""
    classe = os.path.join(e.tmp, "ecole", "ce2")

    e.noter("== First start: the question, then the new class's settings")
    p = e.demarrer(classe)
    e.fenetre("^ZUMI$")
    e.touche("Return")
    e.fenetre("Réglages de la classe")
    e.arbre("reglages", "Réglages")
    e.capture("reglages")
    # The name box has the keys. Shift+Tab: the upper list; two lines chosen; Tab twice: the
    # down arrow; Space moves them. Then Tab to the sound box, Space, and Return saves.
    e.taper("CE2 clavier")
    e.touche("shift+Tab", "Down", "shift+Down", "Tab", "Tab", "space")
    e.touche("Tab", "Tab", "Tab", "Tab", "Tab", "space")
    e.capture("reglages-case")
    e.touche("Return")
    time.sleep(1.5)
    par = lire(os.path.join(classe, "_groupes", "GROUPE00.PAR"))
    lst = lire(os.path.join(classe, "_bilan", "ZUM_00.LST"))
    e.noter(f"  GROUPE00.PAR: {par.strip()!r}")
    e.noter(f"  ZUM_00.LST: {lst.split()!r}")
    e.fenetre("ZUMI - les exerciseurs")
    e.touche("Return")
    time.sleep(1)
    p.terminate()
    p.wait()

    e.noter("== The sample class and its results; a morning's start")
    e.captures.remplir_classe(os.path.dirname(e.captures.trouver(classe, "GROUPE00.DAT")),
                              os.path.join(classe, "_bilan"))
    resultats = os.path.join(classe, "_bilan", "ZUM_0000.DAT")
    avant = lire(resultats).count("\r\n")
    p = e.demarrer(classe)
    e.fenetre("ZUMI - les exerciseurs")
    e.touche("Return")
    time.sleep(1.5)
    e.arbre("principale")
    e.capture("principale")

    e.noter("== A pupil's results: Tab along the class row to the names, Space chooses Léa, the Menu key opens them")
    e.tab_jusqua("Léa", 4)
    e.touche("space", "Menu")
    e.fenetre("ZUMI")
    time.sleep(1)
    e.arbre("resultats")
    e.capture("resultats")
    # Down: the first line; Delete, and the question answered with Return.
    e.touche("Down")
    e.capture("resultats-ligne")
    e.touche("Delete")
    time.sleep(1)
    e.capture("resultats-question")
    e.arbre("resultats-question")
    e.touche("Return")
    time.sleep(1)
    apres = lire(resultats).count("\r\n")
    e.noter(f"  results lines before {avant}, after {apres}")
    # The line now first, to the print log: Down, Tab to Imprimer, Space.
    e.touche("Down", "Tab", "space")
    time.sleep(1)
    journal = lire(os.path.join(classe, "_bilan", "BILAN.RTF"))
    e.noter(f"  print log BILAN.RTF: {len(journal)} characters, Léa in it: {'Léa' in journal}")
    e.touche("Escape")
    time.sleep(1)

    e.noter("== Settings from the main window's button (after its question), then the class overview")
    e.touche("shift+Tab", "Return")
    e.fenetre("^ZUMI$")
    e.touche("Return")
    e.fenetre("Réglages de la classe")
    e.touche("shift+Tab", "shift+Tab", "shift+Tab", "Return")
    e.fenetre("Résultats de la classe")
    e.arbre("vue-classe", "Résultats de la classe")
    e.capture("vue-classe")
    # Tab to Exporter, Return: the folder dialog; its folder taken with Return.
    e.touche("Tab", "Return")
    time.sleep(2)
    e.capture("vue-classe-export")
    e.arbre("vue-classe-export")
    e.touche("Return")
    time.sleep(1.5)
    e.capture("vue-classe-exporte")
    e.touche("Return")
    exports = [n for n in os.listdir(e.maison) if n.lower().endswith(".csv")]
    e.noter(f"  exported: {exports}")
    e.touche("Escape")
    time.sleep(1)

    e.noter("== A new exercise in the editor")
    debut_editeur = time.time()
    e.touche("shift+Tab", "Return")
    e.fenetre("Éditeur d'exercices")
    e.arbre("editeur", "Éditeur")
    e.capture("editeur")
    e.taper("Les saisons")
    e.touche("Tab")
    e.taper("Relie chaque saison à un de ses mois.")
    e.tab_jusqua("gauche, ligne 1")
    for gauche, droite in (("printemps", "avril"), ("été", "juillet"), ("automne", "octobre"),
                           ("hiver", "janvier")):
        e.taper(gauche)
        e.touche("Tab")
        e.taper(droite)
        e.touche("Tab")
    e.capture("editeur-paires")
    e.touche("ctrl+s")
    time.sleep(1.5)
    e.capture("editeur-enregistre")
    nouveaux = []
    for dossier, _, fichiers in os.walk(e.tmp):
        for n in fichiers:
            chemin = os.path.join(dossier, n)
            if n.upper().endswith(".ZUM") and os.path.getmtime(chemin) > debut_editeur:
                nouveaux.append(chemin)
    for chemin in nouveaux:
        e.noter(f"  saved: {os.path.relpath(chemin, e.tmp)}: {lire(chemin).splitlines()}")
    if not nouveaux:
        e.noter("  NOTHING SAVED")
    e.touche("Escape")
    time.sleep(1)
    e.capture("apres-editeur")

    e.noter("== The settings closed; Léa's road to an exercise, whose clock is read when asked")
    e.touche("Escape")
    time.sleep(1)
    e.touche("Tab", "space", "space")
    e.fenetre("Léa - Exercices")
    e.touche("Down", "Return")
    time.sleep(3)
    e.marquer("three seconds of the clock")
    time.sleep(3)
    e.arbre("exercice")
    e.capture("exercice")
    with open(e.evenements, encoding="utf-8") as f:
        horloge = f.read().split("--- three seconds of the clock")[-1]
    e.noter(f"  events in three seconds of the exercise: {horloge.count(chr(10)) - 1}")
    e.touche("Escape")
    time.sleep(1.5)
    e.capture("apres-exercice")

    e.noter("== Leaving the program; the daily report printed")
    e.touche("Escape")
    e.fenetre("Bilan du jour")
    e.arbre("bilan-du-jour", "Bilan du jour")
    e.capture("bilan-du-jour")
    e.touche("Up", "Up")
    e.capture("bilan-du-jour-choix")
    e.touche("Return")
    time.sleep(1)
    e.capture("bilan-du-jour-question")
    e.touche("Return")
    e.attendre(lambda: os.path.exists(e.imprime), 10, "the printed copy")
    e.noter(f"  given to the word processor: {os.path.exists(e.imprime)}, "
            f"{len(lire(e.imprime))} characters, Léa in it: {'Léa' in lire(e.imprime)}")
    try:
        p.wait(timeout=15)
        e.noter(f"  program ended: {p.returncode}")
    except subprocess.TimeoutExpired:
        e.noter("  program still running")
        p.terminate()
        p.wait()


def main():
    if len(sys.argv) < 2 or sys.argv[1] not in ("arbre", "ecoute", "essai"):
        raise SystemExit(__doc__)
    commande = sys.argv[1]
    if commande == "arbre":
        arbre(sys.argv[2] if len(sys.argv) > 2 else None)
    elif commande == "ecoute":
        ecoute(sys.argv[2])
    else:
        if len(sys.argv) < 4:
            raise SystemExit(__doc__)
        if not os.environ.get("ZUMI_BUS_LECTEUR"):
            # A D-Bus session and an AT-SPI bus of its own, for this run alone.
            for outil in ("Xvfb", "xdotool", "import", "dbus-run-session", LANCEUR_BUS):
                if not shutil.which(outil):
                    raise SystemExit(f"{outil} is missing")
            os.environ["ZUMI_BUS_LECTEUR"] = "1"
            os.execvp("dbus-run-session", [
                "dbus-run-session", "--", "bash", "-c", f'"{LANCEUR_BUS}" --launch-immediately & exec "$@"',
                "bus", sys.executable, os.path.abspath(__file__), *sys.argv[1:]])
        essai(sys.argv[2], sys.argv[3], sys.argv[4] if len(sys.argv) > 4 else os.path.join(RACINE, "build"))


if __name__ == "__main__":
    main()
