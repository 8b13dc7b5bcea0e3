#!/usr/bin/python3
"""Checks the help shipped in the data folder: the tutorial pages and the user manual.

Usage: check_help.py DATA_DIR SOURCE_DIR CHECK...
       check_help.py --install CMAKE BUILD_DIR WORK_DIR SOURCE_DIR CHECK...
The second form installs the build into a fresh prefix under WORK_DIR and checks its
share/mivelta. Checks: pages (every tutorial page exists, parses as XHTML and links only to shipped files),
gcode (every G-code example is a run of lines of the translator's pinned output), manual (poppler
reads the PDF and finds every chapter title of its source). Exit 77 when a checker is missing.
"""
import os
import re
import tempfile
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

XHTML = "{http://www.w3.org/1999/xhtml}"

# The page of each Help > Quick Start Video item, by submenu.
STEMS = {
    "Basic Operation": ["using_mouse", "using_shortcut", "using_zoom", "using_snap", "draw_object",
                        "object_info", "import_dxf", "export_dxf"],
    "Advanced Topics": ["change_attribute", "pocket", "letters"],
    "Routing": ["rout_letter", "auto_offset", "export_gcode", "merge_part"],
    "G-Code": ["g00_g01", "g90_g91", "g02_g03", "g20_g21", "g64_g61", "g_misc"],
    "Lathe": ["create_keep_out_lathe", "create_construction_lathe", "rout_profile_lathe",
              "keep_out_rout_lathe", "change_attribute_lathe", "merge_profile_lathe",
              "wizard_profile_rough_lathe", "wizard_profile_finish_lathe",
              "gcode_rough_pass_controller_lathe", "gcode_finish_pass_controller_lathe",
              "config_export_lathe", "save_rout_lathe", "tool_location_lathe",
              "round_tool_lathe"],
}

MANUAL = "usermanual_english.pdf"
MANUAL_SOURCE = os.path.join("data", "manual", "usermanual_english.html")
GOLDEN = os.path.join("tests", "cnc", "golden")


class Checker:
    def __init__(self, data_dir, source_dir):
        self.data_dir = data_dir
        self.source_dir = source_dir
        self.faults = []

    def fault(self, text):
        self.faults.append(text)

    def pages(self):
        """Every .html of the data folder, parsed; a page that does not parse is a fault."""
        parsed = {}
        for name in sorted(os.listdir(self.data_dir)):
            if not name.endswith(".html"):
                continue
            try:
                parsed[name] = ET.parse(os.path.join(self.data_dir, name)).getroot()
            except ET.ParseError as e:
                self.fault(f"{name} is not well-formed XHTML: {e}")
        return parsed

    def check_pages(self):
        stems = [s for group in STEMS.values() for s in group]
        if len(stems) != 35 or len(set(stems)) != 35:
            self.fault(f"the table names {len(set(stems))} distinct stems, not 35")
        pages = self.pages()
        for stem in stems:
            if stem + ".html" not in pages and not os.path.exists(
                    os.path.join(self.data_dir, stem + ".html")):
                self.fault(f"no page {stem}.html")
        for name, root in pages.items():
            if root.tag != XHTML + "html":
                self.fault(f"{name}: the root is {root.tag}, not the XHTML html element")
                continue
            title = root.find(f"{XHTML}head/{XHTML}title")
            h1 = root.find(f".//{XHTML}h1")
            if title is None or not (title.text or "").strip() or h1 is None:
                self.fault(f"{name}: no title or no h1 heading")
            for element in root.iter():
                for attribute in ("href", "src"):
                    target = element.get(attribute)
                    if target is None:
                        continue
                    # The help is read offline from the data folder: every link names a file
                    # shipped beside the page, with no folder, scheme or fragment.
                    if re.search(r"[/:#?\\]", target) or not target:
                        self.fault(f"{name}: link \"{target}\" does not name a shipped file")
                    elif not os.path.isfile(os.path.join(self.data_dir, target)):
                        self.fault(f"{name}: link \"{target}\" names no file of the data folder")

    def check_gcode(self):
        examples = 0
        for name, root in self.pages().items():
            for pre in root.iter(XHTML + "pre"):
                if "gcode" not in (pre.get("class") or "").split():
                    continue
                examples += 1
                fixture = pre.get("data-fixture")
                if not fixture:
                    self.fault(f"{name}: a G-code example names no fixture")
                    continue
                path = os.path.join(self.source_dir, GOLDEN, fixture)
                if not os.path.isfile(path):
                    self.fault(f"{name}: no fixture output {fixture}")
                    continue
                with open(path, encoding="ascii") as f:
                    written = f.read().splitlines()
                shown = "".join(pre.itertext()).strip("\n").splitlines()
                runs = [written[i:i + len(shown)] for i in range(len(written) - len(shown) + 1)]
                if not shown or shown not in runs:
                    self.fault(f"{name}: the example is not a run of lines of {fixture}:\n"
                               + "\n".join(shown))
        if examples == 0:
            self.fault("no page holds a G-code example")

    def check_manual(self):
        for tool in ("pdfinfo", "pdftotext"):
            if shutil.which(tool) is None:
                print(f"SKIP: {tool} is not installed (Debian package poppler-utils, installed "
                      "by scripts/install-deps): the manual is not checked")
                sys.exit(77)
        pdf = os.path.join(self.data_dir, MANUAL)
        if not os.path.isfile(pdf):
            self.fault(f"no {MANUAL} in the data folder")
            return
        info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True)
        pages = re.search(r"^Pages:\s+(\d+)", info.stdout, re.M)
        if info.returncode != 0 or pages is None:
            self.fault(f"pdfinfo does not read {MANUAL}: {info.stderr}")
            return
        source = ET.parse(os.path.join(self.source_dir, MANUAL_SOURCE)).getroot()
        chapters = [" ".join("".join(h.itertext()).split()) for h in source.iter(XHTML + "h1")]
        if len(chapters) < 5:
            self.fault(f"the manual's source has only {len(chapters)} chapters")
        if int(pages.group(1)) < len(chapters):
            self.fault(f"{MANUAL} has {pages.group(1)} pages for {len(chapters)} chapters")
        text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True,
                              text=True).stdout
        lines = {" ".join(line.split()) for line in text.splitlines()}
        for chapter in chapters:
            if chapter not in lines:
                self.fault(f"{MANUAL} has no line \"{chapter}\"")


def run_checks(data_dir, source_dir, checks):
    checker = Checker(data_dir, source_dir)
    for check in checks:
        getattr(checker, "check_" + check)()
    for fault in checker.faults:
        print("FAULT:", fault)
    print(f"{len(checker.faults)} faults")
    return 1 if checker.faults else 0


def main():
    args = sys.argv[1:]
    if args[:1] == ["--install"] and len(args) >= 6:
        cmake, build_dir, work_dir, source_dir = args[1:5]
        os.makedirs(work_dir, exist_ok=True)
        with tempfile.TemporaryDirectory(dir=work_dir) as prefix:
            done = subprocess.run([cmake, "--install", build_dir, "--prefix", prefix],
                                  capture_output=True, text=True)
            if done.returncode != 0:
                print(f"cmake --install failed:\n{done.stdout}{done.stderr}")
                return 1
            return run_checks(os.path.join(prefix, "share", "mivelta"), source_dir, args[5:])
    if len(args) < 3 or args[0].startswith("-"):
        print(__doc__)
        return 2
    return run_checks(args[0], args[1], args[2:])


if __name__ == "__main__":
    sys.exit(main())
