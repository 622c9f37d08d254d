#!/usr/bin/python3
"""Walks the accessibility tree of one running program over AT-SPI, as a
screen reader sees it, and prints one line for each control that is shown,
takes the focus and has no name to read out.

    atspi-sin-nombre.py PID [SECONDS]

Exit status: 0 every control has a name, 1 some have none (listed on
standard output), 2 the program never showed up on the bus (within SECONDS,
10 unless given)."""
import sys
import time

import pyatspi

# Containers whose rows and cells speak their own text: the container is
# checked, its items are not walked (a long list would take minutes).
CON_FILAS = {
    pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE,
    pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_MENU_BAR,
    pyatspi.ROLE_PAGE_TAB_LIST, pyatspi.ROLE_COMBO_BOX,
}


def programa(pid, plazo):
    fin = time.monotonic() + plazo
    while time.monotonic() < fin:
        escritorio = pyatspi.Registry.getDesktop(0)
        for i in range(escritorio.childCount):
            app = escritorio.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                pass
        time.sleep(0.2)
    return None


def camino(nodo):
    partes = []
    while nodo is not None and nodo.getRole() != pyatspi.ROLE_APPLICATION:
        partes.append(f"{nodo.getRoleName()} '{nodo.name}'" if nodo.name else nodo.getRoleName())
        nodo = nodo.parent
    return " < ".join(partes)


def recorre(nodo, faltan, profundidad=0):
    if nodo is None or profundidad > 64:
        return
    estado = nodo.getState()
    if not estado.contains(pyatspi.STATE_SHOWING):
        return
    if estado.contains(pyatspi.STATE_FOCUSABLE) and not (nodo.name or "").strip():
        faltan.append(camino(nodo))
    if nodo.getRole() in CON_FILAS:
        return
    for i in range(nodo.childCount):
        recorre(nodo.getChildAtIndex(i), faltan, profundidad + 1)


def main():
    pid = int(sys.argv[1])
    plazo = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    app = programa(pid, plazo)
    if app is None:
        print(f"process {pid} is not on the accessibility bus", file=sys.stderr)
        return 2
    faltan = []
    for i in range(app.childCount):
        recorre(app.getChildAtIndex(i), faltan)
    for f in dict.fromkeys(faltan):
        print(f)
    return 1 if faltan else 0


if __name__ == "__main__":
    sys.exit(main())
