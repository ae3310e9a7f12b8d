#!/usr/bin/python3
"""The program as a screen reader meets it: through AT-SPI, with pyatspi, the library screen readers
use, while the keys come from the X server as a user's would (xdotool).

Usage: program_through_atspi.py PROGRAM MEDIUM_FOLDER

Runs on an X display with an AT-SPI bus already up (see run-under-atspi). Exits 0 when every check
passed, 1 on the first failed one, 77 when the bus answers nothing (skipped).
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

SKIP = 77
APP_TITLE = "Cotação de Preços"


class Failure(Exception):
    pass


def log(text):
    print(text, flush=True)


# ---------------------------------------------------------------------------------------------
# Waiting: events reach pyatspi only while the GLib loop turns, and the program answers at its own
# pace; every wait is bounded.

def pump(seconds=0.05):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= end:
            return
        time.sleep(0.01)


def wait_for(what, probe, timeout=20.0):
    end = time.monotonic() + timeout
    last_error = None
    while time.monotonic() < end:
        pump(0.05)
        try:
            found = probe()
            if found:
                return found
        except Exception as error:  # an object that went away while it was read: try again
            last_error = error
    raise Failure("timed out waiting for %s%s" % (what, " (%s)" % last_error if last_error else ""))


# ---------------------------------------------------------------------------------------------
# The accessible tree

def states_of(obj):
    return obj.getState()


def is_showing(obj):
    return states_of(obj).contains(pyatspi.STATE_SHOWING)


def children(obj):
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            yield child


def walk(obj, showing_only=True):
    for child in children(obj):
        if showing_only and not is_showing(child):
            continue
        yield child
        yield from walk(child, showing_only)


def text_of(obj):
    try:
        text = obj.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, text.characterCount)


def find(root, role, name, showing_only=True):
    for obj in walk(root, showing_only):
        if obj.getRoleName() == role and obj.name == name:
            return obj
    return None


def open_menu(window, key, what, item):
    # On a loaded machine a menu opened while the window was still settling (the start-up's
    # activation, the progress window of the command before closing) can close again at once: its
    # first item had the focus, then nothing shows. The key is pressed again while the menu is not
    # showing, as a user would.
    for attempt in range(3):
        keys(key)
        try:
            return wait_for(what, lambda: find(window, "menu item", item), timeout=8 if attempt < 2 else 20)
        except Failure:
            if attempt == 2:
                raise
            log("# %s closed again; %s once more" % (what, key))


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        try:
            if app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def top_window(app, role, name):
    for window in children(app):
        if window.getRoleName() == role and window.name == name and is_showing(window):
            return window
    return None


def describe(obj):
    return "%s %r" % (obj.getRoleName(), obj.name)


def check_table(window, table, what):
    """Each row (role, name, text or None) is a showing object of the window; text, when given, is
    what the object reads as text."""
    for role, name, text in table:
        obj = find(window, role, name)
        if obj is None:
            shown = "\n  ".join(describe(o) for o in walk(window))
            raise Failure("%s: no %s named %r among:\n  %s" % (what, role, name, shown))
        if text is not None and text_of(obj) != text:
            raise Failure("%s: %s %r reads %r, not %r" % (what, role, name, text_of(obj), text))
    log("ok - %s: %d objects named as in the table" % (what, len(table)))


def check_every_control_named(window, what):
    """What a user can land on or must hear a value of never goes without a name."""
    roles = {"push button", "text", "check box", "radio button", "combo box", "spin button", "progress bar",
             "document frame", "entry", "password text", "slider"}
    unnamed = []
    for obj in walk(window):
        focusable = states_of(obj).contains(pyatspi.STATE_FOCUSABLE)
        if (obj.getRoleName() in roles or focusable) and not obj.name.strip():
            unnamed.append(describe(obj))
    if unnamed:
        raise Failure("%s: unnamed controls: %s" % (what, ", ".join(unnamed)))
    log("ok - %s: every control named" % what)


# ---------------------------------------------------------------------------------------------
# Focus, as a screen reader follows it

class FocusTrail:
    def __init__(self, pid):
        self.pid = pid
        self.events = []
        pyatspi.Registry.registerEventListener(self.on_event, "object:state-changed:focused")

    def on_event(self, event):
        if event.detail1 != 1:
            return
        try:
            if event.source.get_process_id() != self.pid:
                return
            self.events.append((event.source.getRoleName(), event.source.name))
        except Exception:
            pass

    def expect(self, role, name, what):
        def landed():
            return self.events and self.events[-1] == (role, name)
        try:
            wait_for("focus on %s %r" % (role, name), landed, timeout=10)
        except Failure:
            raise Failure("%s: focus went to %s, not to %s %r" % (what, self.events[-3:], role, name))
        log("ok - %s: focus announced on %s %r" % (what, role, name))


# ---------------------------------------------------------------------------------------------
# Keys, from the X server

def keys(*names):
    for name in names:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)
        pump(0.05)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "40", text], check=True)
    pump(0.1)


# ---------------------------------------------------------------------------------------------

def run(program, medium):
    work = tempfile.mkdtemp(prefix="atspi-")
    bid = os.path.join(work, "licitacao")
    shutil.copytree(medium, bid)
    env = dict(os.environ)
    env.update({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_QPA_PLATFORM": "xcb", "HOME": work,
                "XDG_CONFIG_HOME": os.path.join(work, ".config"), "LC_ALL": "C.UTF-8"})
    process = subprocess.Popen([program, bid], env=env)
    try:
        check_program(process)
    finally:
        if process.poll() is None:
            process.kill()
        process.wait(timeout=10)
        shutil.rmtree(work, ignore_errors=True)


def check_program(process):
    try:
        app = wait_for("the program on the AT-SPI bus", lambda: application(process.pid), timeout=30)
    except Failure:
        if process.poll() is not None:
            raise Failure("the program ended with %s before it showed" % process.returncode)
        raise
    focus = FocusTrail(process.pid)

    # The sample bid names no supplier: the supplier dialog comes first.
    dialog = wait_for("the supplier dialog", lambda: top_window(app, "dialog", "Cadastro Fornecedor"))
    check_table(dialog, [
        ("text", "Nome Fornecedor", ""),
        ("text", "CNPJ / CPF", ""),
        ("push button", "OK", None),
        ("push button", "Cancelar", None),
        ("label", "Nome Fornecedor: ", None),
        ("label", "CNPJ / CPF:", None),
    ], "supplier dialog")
    check_every_control_named(dialog, "supplier dialog")
    wait_for("the name field focused",
             lambda: states_of(find(dialog, "text", "Nome Fornecedor")).contains(pyatspi.STATE_FOCUSED))
    type_text("PAPELARIA MODELO LTDA")
    keys("Tab")
    focus.expect("text", "CNPJ / CPF", "Tab in the supplier dialog")
    type_text("11222333000181")
    keys("Tab", "Tab")
    focus.expect("push button", "OK", "Tab to OK")
    wait_for("the name typed read back",
             lambda: text_of(find(dialog, "text", "Nome Fornecedor")) == "PAPELARIA MODELO LTDA")
    keys("space")

    window = wait_for("the main window", lambda: top_window(app, "frame", APP_TITLE))
    wait_for("the supplier in the header",
             lambda: text_of(find(window, "label", "Fornecedor")) == "PAPELARIA MODELO LTDA")
    check_table(window, [
        ("label", "Cidade", None),
        ("label", "Fornecedor", "PAPELARIA MODELO LTDA"),
        ("label", "CNPJ/CPF", "11222333000181"),
        ("label", "Processo", None),
        ("label", "Tipo", "PREGÃO PRESENCIAL"),
        ("menu item", "Cotação", None),
        ("menu item", "Relatórios", None),
        ("menu item", "Sair", None),
    ], "header view")

    # "Cotação Geral" by its access keys: the price edit takes the keyboard. The keys go where the
    # X server's focus is, so not before the main window has it back from the closed dialog.
    wait_for("the main window active", lambda: states_of(window).contains(pyatspi.STATE_ACTIVE))
    open_menu(window, "alt+c", "the Cotação menu", "Cotação Geral")
    keys("c")
    focus.expect("text", "Valor Unitário", "Cotação Geral")
    check_table(window, [
        ("text", "Valor Unitário", None),
        ("text", "Marca/Modelo", None),
        ("label", "Código do Produto", "1001"),
        ("label", "Nome do produto", "PAPEL SULFITE A4 75 G"),
        ("label", "Unidade", "RESMA"),
        ("label", "Quantidade", "400,00"),
        ("label", "Contador de produtos", None),
        ("label", "Valor total", None),
        ("text", "Descrição do produto", None),
        ("push button", "Próximo", None),
        ("push button", "Voltar", None),
        ("push button", "Anterior", None),
    ], "product view")
    check_every_control_named(window, "product view")
    description = find(window, "text", "Descrição do produto")
    if not states_of(description).contains(pyatspi.STATE_MULTI_LINE) or \
            states_of(description).contains(pyatspi.STATE_EDITABLE):
        raise Failure("the description is not a read-only multi-line text")
    log("ok - the description is a read-only multi-line text")
    counter = text_of(find(window, "label", "Contador de produtos"))
    if not counter.startswith("1º de "):
        raise Failure("the counter reads %r" % counter)

    # A price typed with the keyboard is read back through AT-SPI, and so is the total it makes.
    price = find(window, "text", "Valor Unitário")
    type_text("12,5")
    wait_for("the price typed read back", lambda: text_of(price).strip() == "12,5")
    wait_for("the line total", lambda: text_of(find(window, "label", "Valor total")).strip() == "5.000,00")
    log("ok - price typed and read back: %r, total %r" % (text_of(price).strip(),
                                                           text_of(find(window, "label", "Valor total"))))

    # The Enter rules: price, brand, "Próximo", then the next product's price.
    keys("Return")
    focus.expect("text", "Marca/Modelo", "Enter on the price")
    wait_for("the price with four places", lambda: text_of(price).strip() == "12,5000")
    type_text("ACME")
    keys("Return")
    focus.expect("push button", "Próximo", "Enter on the brand")
    keys("Return")
    focus.expect("text", "Valor Unitário", "Enter on Próximo")
    wait_for("the second product", lambda: text_of(find(window, "label", "Código do Produto")) == "1002")
    wait_for("the counter on the second product",
             lambda: text_of(find(window, "label", "Contador de produtos")).startswith("2º de "))
    log("ok - Enter on Próximo shows the second product")

    # The help text over the view takes the keyboard, and Esc gives it back to the price.
    keys("ctrl+a")
    focus.expect("text", "Ajuda", "Ajuda")
    keys("Escape")
    focus.expect("text", "Valor Unitário", "Esc on the help")

    # Esc leaves the product view; the keyboard goes somewhere a reader can name.
    focus.events.clear()
    keys("Escape")
    wait_for("the header view back", lambda: find(window, "label", "Fornecedor"))
    pump(0.5)
    for role, name in focus.events:
        if not name.strip():
            raise Failure("Esc put the focus on an unnamed %s" % role)
    log("ok - Esc back to the header, focus moves: %s" % focus.events)

    # A product found by its code: the question names the edit, Enter moves to the button, Enter
    # on the button opens the product.
    open_menu(window, "alt+c", "the Cotação menu", "Cotação pelo código")
    keys("t")
    focus.expect("text", "Digite o código do produto desejado:", "Cotação pelo código")
    type_text("1003")
    keys("Return")
    focus.expect("push button", "Buscar produto", "Enter on the code")
    keys("Return")
    focus.expect("text", "Valor Unitário", "Enter on Buscar produto")
    wait_for("the product found", lambda: text_of(find(window, "label", "Código do Produto")) == "1003")
    log("ok - the product found by its code is shown")
    keys("Escape")
    wait_for("the header view back", lambda: find(window, "label", "Fornecedor"))

    # A report page read as text.
    open_menu(window, "alt+r", "the Relatórios menu", "Listagem de produtos")
    keys("l")
    options = wait_for("Output Options", lambda: top_window(app, "dialog", "Output Options"))
    check_every_control_named(options, "Output Options")
    keys("Return")
    preview = wait_for("Report Preview", lambda: top_window(app, "dialog", "Report Preview") or
                       top_window(app, "frame", "Report Preview"))
    check_every_control_named(preview, "Report Preview")
    page = wait_for("the report page", lambda: next(
        (o for o in walk(preview) if o.getRoleName() == "document frame" and o.name.startswith("Página 1 de ")), None))
    page_text = text_of(page)
    lines = page_text.split("\n")
    first_product = next((i for i, line in enumerate(lines) if "PAPEL SULFITE A4 75 G" in line), -1)
    second_product = next((i for i, line in enumerate(lines) if "CANETA ESFEROGRAFICA AZUL" in line), -1)
    if first_product < 0 or second_product <= first_product:
        raise Failure("the page does not read in order:\n%s" % page_text)
    if "1001" not in lines[first_product] and not any("1001" in line for line in lines[:first_product + 1]):
        raise Failure("the first product's code is not on its line: %r" % lines[first_product])
    log("ok - %s reads %d lines, the products in order" % (page.name, len(lines)))
    keys("Next")
    wait_for("the second page named", lambda: page.name.startswith("Página 2 de ") or
             page.name.startswith("Página 1 de 1"))
    keys("Escape")
    wait_for("the preview closed", lambda: not top_window(app, "dialog", "Report Preview") and
             not top_window(app, "frame", "Report Preview"))

    # A message box: its title and its text.
    keys("ctrl+e")
    box = wait_for("the question", lambda: next(
        (w for w in children(app) if is_showing(w) and w.name == APP_TITLE and w.getRoleName() != "frame"), None))
    question = "Voce deseja limpar todas as cotações?"
    if box.description != question and not find(box, "label", question):
        raise Failure("the message box does not read its text: %s" % [describe(o) for o in walk(box)])
    check_every_control_named(box, "message box")
    log("ok - message box %s reads %r" % (describe(box), box.description))
    keys("Escape")
    wait_for("the question answered", lambda: not is_showing(box))

    keys("ctrl+s")
    wait_for("the program to end", lambda: process.poll() is not None, timeout=20)
    # Under the sanitizers a fault found on the way shows here.
    if process.returncode != 0:
        raise Failure("the program ended with %s" % process.returncode)
    log("ok - the program ended by Sair")


def run_choosing_folder(program, medium):
    """Started outside a bid folder: the folder chooser, in Portuguese; a folder without the bid's
    files is refused with a message and the chooser comes back; the bid folder chosen then is
    remembered once its start-up checks passed."""
    work = tempfile.mkdtemp(prefix="atspi-")
    home = os.path.join(work, "home")
    empty = os.path.join(home, "vazia")
    bid = os.path.join(home, "licitacao")
    os.makedirs(empty)
    shutil.copytree(medium, bid)
    env = dict(os.environ)
    env.update({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_QPA_PLATFORM": "xcb", "HOME": home,
                "XDG_CONFIG_HOME": os.path.join(home, ".config"), "LC_ALL": "C.UTF-8"})
    process = subprocess.Popen([program], env=env, cwd=home)
    try:
        app = wait_for("the program on the AT-SPI bus", lambda: application(process.pid), timeout=30)
        title = "Selecione a pasta da licitação"
        chooser = wait_for("the folder chooser", lambda: top_window(app, "dialog", title))
        check_table(chooser, [
            ("push button", "Escolher", None),
            ("push button", "Cancelar", None),
            ("label", "Pasta:", None),
            ("table cell", "Pasta", None),
        ], "folder chooser in Portuguese")
        dates = [o.name for o in walk(chooser) if o.getRoleName() == "table cell" and "/" in o.name and
                 ":" in o.name]
        if not dates or not all(len(d.split(" ")[0].split("/")) == 3 and
                                int(d.split("/")[0]) <= 31 and len(d.split(" ")[0].split("/")[2]) == 4
                                for d in dates):
            raise Failure("the dates are not written dd/MM/yyyy: %s" %
                          [o.name for o in walk(chooser) if o.getRoleName() == "table cell"])
        log("ok - folder chooser dates: %s" % dates)

        type_text(empty)
        keys("Return")
        box = wait_for("the message on a folder without the bid", lambda: next(
            (w for w in children(app) if is_showing(w) and w.name == APP_TITLE), None))
        message = "A pasta escolhida não tem os arquivos da licitação."
        if box.description != message:
            raise Failure("the message reads %r" % box.description)
        log("ok - %r" % message)
        keys("Return")
        chooser = wait_for("the folder chooser again", lambda: top_window(app, "dialog", title))
        wait_for("the chooser back where the user was", lambda: find(chooser, "combo box", empty))
        log("ok - the chooser comes back in %s" % empty)

        type_text(bid)
        keys("Return")
        dialog = wait_for("the supplier dialog", lambda: top_window(app, "dialog", "Cadastro Fornecedor"))
        settings = os.path.join(home, ".config", "cotacao", APP_TITLE + ".conf")
        with open(settings, encoding="utf-8") as remembered:
            if "pastaLicitacao=" + bid not in remembered.read():
                raise Failure("the bid folder is not remembered in %s" % settings)
        log("ok - the bid folder is remembered once it passed its checks")
        keys("Tab", "Tab")
        wait_for("Cancelar focused",
                 lambda: states_of(find(dialog, "push button", "Cancelar")).contains(pyatspi.STATE_FOCUSED))
        keys("space")
        # Its exit status is not checked here: once a client has read the cells of the chooser's file
        # list, Qt 6.4 leaks an object of its accessibility layer, which LeakSanitizer reports at the
        # end (the first run checks the status of a program that never shows the chooser).
        wait_for("the program to end", lambda: process.poll() is not None, timeout=20)
        log("ok - Cancelar on the supplier dialog ends the program")
    finally:
        if process.poll() is None:
            process.kill()
        process.wait(timeout=10)
        shutil.rmtree(work, ignore_errors=True)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    try:
        pyatspi.Registry.getDesktop(0).childCount
    except Exception as error:
        log("SKIP: the AT-SPI bus does not answer: %s" % error)
        return SKIP
    try:
        run(sys.argv[1], sys.argv[2])
        run_choosing_folder(sys.argv[1], sys.argv[2])
    except Failure as failure:
        log("FAIL: %s" % failure)
        return 1
    log("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
