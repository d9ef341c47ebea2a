#!/usr/bin/python3
"""The Windows installer of Велтора, installed and removed by Wine's msiexec
as a Windows administrator would, silently (/qn).

usage: msi_install.py <veltora-<version>-win64.msi>

The package itself (msiinfo): its UpgradeCode is the fixed one every version
of the program has had (a changed one would install beside the old version
instead of replacing it), it installs per machine (ALLUSERS=1), and its name
reads "Велтора" (the database's code page is Cyrillic).

Then, in a Wine prefix of its own (a temporary folder, removed afterwards),
with two more packages made from the same program by
scripts/package-windows.sh, one of an older version and one of the same
version (a new build, so a new ProductCode):

  older        the older package installs;
  upgrade      the new build of the tested version replaces it: one entry in
               Apps & features, of the tested version;
  same         the tested package replaces that build in turn;
  installed    every file of the package is at its place under
               Program Files\\Велтора with its size; the Start-menu shortcut
               "Велтора" points at the installed program, starts in its
               folder and shows the program's icon; the entry in Apps &
               features names the program, its publisher and version, and
               uninstalls with msiexec; the product's icon is registered;
  starts       the installed program, started from its installed path,
               shows its main window (on an Xvfb of the test's own);
  downgrade    the older package refuses to install over it, which stays;
  removed      msiexec /x removes the program, its folder, the shortcut and
               the entry.

Wine puts a per-machine package's shortcut into the user's Start menu, not
the common one (its msi has no all-users ProgramMenuFolder), so both are
looked in.
"""
import glob
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(HERE, "..", "x11"))
from xserver import start_xvfb, xdo  # noqa: E402

UPGRADE_CODE = "{085B76B4-4612-46AC-9268-1729A62F09C1}"
PRODUCT = "Велтора"
INSTALL_DIR = "C:\\Program Files\\Велтора"
PROGRAM = INSTALL_DIR + "\\veltora.exe"
OLDER_VERSION = "0.0.1"
MAIN_TITLE = re.compile(r"^Велтора v\.[0-9]+\.[0-9]+$")
UNINSTALL_KEY = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"
PRODUCTS_KEY = "HKLM\\Software\\Classes\\Installer\\Products"
START_MENUS = [  # Programs folders: all users', then the users' own (where Wine puts it)
    "ProgramData/Microsoft/Windows/Start Menu/Programs",
    "users/*/AppData/Roaming/Microsoft/Windows/Start Menu/Programs",
]
WINE_TIMEOUT = 300


class Failure(Exception):
    pass


failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)
    return condition


# --- The package's tables -----------------------------------------------------

def msi_table(msi, table):
    """A table of the package as a list of {column: value}."""
    text = subprocess.run(["msiinfo", "export", msi, table], check=True,
                          capture_output=True, text=True).stdout
    lines = text.split("\r\n") if "\r\n" in text else text.split("\n")
    columns = lines[0].split("\t")
    return [dict(zip(columns, line.split("\t"))) for line in lines[3:] if line]


def properties(msi):
    return {row["Property"]: row["Value"] for row in msi_table(msi, "Property")}


# --- A Wine prefix of the test's own -------------------------------------------

class Wine:
    def __init__(self, display):
        self.top = tempfile.mkdtemp(prefix="veltora-msi-")
        home = os.path.join(self.top, "home")
        os.mkdir(home)
        self.prefix = os.path.join(self.top, "prefix")
        self.env = dict(os.environ, HOME=home, WINEPREFIX=self.prefix, WINEDEBUG="-all",
                        DISPLAY=display,
                        # No installers of Mono or Gecko, no menu entries on the host.
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        self.run("wineboot", "-i")

    def run(self, *args, check=True):
        done = subprocess.run(list(args), env=self.env, capture_output=True,
                              timeout=WINE_TIMEOUT)
        if check and done.returncode != 0:
            raise Failure(f"{' '.join(args)} failed ({done.returncode}): "
                          f"{done.stderr.decode(errors='replace')[-2000:]}")
        return done.returncode

    def msiexec(self, *args):
        return self.run("wine", "msiexec", *args, "/qn", check=False)

    def unix(self, windows_path):
        """The host's path of a path on Wine's drive C:."""
        assert windows_path[:3].upper() == "C:\\"
        return os.path.join(self.prefix, "drive_c", *windows_path[3:].split("\\"))

    def registry(self, key):
        """{subkey path: {value name: value}} below the key (64-bit view),
        read from `reg export`, which writes UTF-16 whatever the console's
        code page."""
        out = os.path.join(self.top, "export.reg")
        if os.path.exists(out):
            os.remove(out)
        self.run("wine", "reg", "export", key, out, "/y", "/reg:64")
        with open(out, "rb") as f:
            text = f.read().decode("utf-16")
        return parse_reg(text)

    def close(self):
        subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True, timeout=60)
        subprocess.run(["wineserver", "-w"], env=self.env, capture_output=True, timeout=60)
        shutil.rmtree(self.top, ignore_errors=True)


def parse_reg(text):
    """Keys and values of a .reg file: strings, and the expandable strings
    (hex(2): UTF-16 bytes, continued over lines ending in a backslash)."""
    keys, current = {}, None
    value = re.compile(r'^"((?:[^"\\]|\\.)*)"=(.*)$')
    lines = iter(text.splitlines())
    for line in lines:
        while line.endswith("\\"):
            line = line[:-1] + next(lines, "").strip()
        if line.startswith("[") and line.endswith("]"):
            current = keys.setdefault(line[1:-1], {})
        elif current is not None and (m := value.match(line)):
            data = m.group(2)
            if data.startswith('"') and data.endswith('"'):
                data = re.sub(r"\\(.)", r"\1", data[1:-1])
            elif data.startswith("hex(2):"):
                raw = bytes(int(b, 16) for b in data[7:].split(",") if b)
                data = raw.decode("utf-16-le").rstrip("\0")
            current[re.sub(r"\\(.)", r"\1", m.group(1))] = data
    return keys


def products(wine):
    """The entries of Apps & features named Велтора: {ProductCode: values}."""
    return {key.rsplit("\\", 1)[1]: values
            for key, values in wine.registry(UNINSTALL_KEY).items()
            if values.get("DisplayName") == PRODUCT}


def shortcuts(wine):
    found = []
    for folder in START_MENUS:
        found += glob.glob(os.path.join(wine.prefix, "drive_c", folder, PRODUCT + ".lnk"))
    return found


# --- Shell links ---------------------------------------------------------------

def read_lnk(path):
    """The target, working folder and icon of a shell link (MS-SHLLINK): the
    target as LinkInfo's local base path (Unicode where the link has it, else
    in the ANSI code page, where a character the code page lacks is "?"),
    beside the target's ID list, whose items carry the long names in UTF-16."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 0x4C or struct.unpack_from("<I", data, 0)[0] != 0x4C:
        raise Failure(f"{path} is not a shell link")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    pos, link = 0x4C, {"idlist": b"", "target": None}
    if flags & 0x01:                                  # HasLinkTargetIDList
        size = struct.unpack_from("<H", data, pos)[0]
        link["idlist"] = data[pos + 2:pos + 2 + size]
        pos += 2 + size
    if flags & 0x02:                                  # HasLinkInfo
        size, header, info_flags, _, base = struct.unpack_from("<5I", data, pos)
        if info_flags & 1:                            # VolumeIDAndLocalBasePath
            if header >= 0x24:
                start = pos + struct.unpack_from("<I", data, pos + 28)[0]
                end = start
                while data[end:end + 2] != b"\0\0":
                    end += 2
                link["target"] = data[start:end].decode("utf-16-le")
            else:
                start = pos + base
                link["target"] = data[start:data.index(b"\0", start)].decode("latin-1")
        pos += size
    unicode = flags & 0x80
    for bit, name in [(0x04, "name"), (0x08, "relative"), (0x10, "workdir"),
                      (0x20, "arguments"), (0x40, "icon")]:
        if flags & bit:
            count = struct.unpack_from("<H", data, pos)[0]
            width = 2 if unicode else 1
            raw = data[pos + 2:pos + 2 + count * width]
            # Wine counts the string's terminating NUL too.
            link[name] = raw.decode("utf-16-le" if unicode else "latin-1").rstrip("\0")
            pos += 2 + count * width
    return link


def same_path(stored, expected):
    """Whether a path a link stores is the expected one: exactly, or in an
    ANSI code page that replaced the characters it lacks with "?"."""
    if stored is None:
        return False
    if stored.lower() == expected.lower():
        return True
    lossy = "".join(c if ord(c) < 128 else "?" for c in expected)
    return "?" in stored and stored.lower() == lossy.lower()


def names_in_order(blob, names):
    pos = 0
    for name in names:
        pos = blob.find(name.encode("utf-16-le"), pos)
        if pos < 0:
            return False
    return True


# --- The steps -------------------------------------------------------------------

def package(exe, version, out):
    """A package of the given version of the program, made by the packaging script."""
    os.makedirs(out)
    env = dict(os.environ, VELTORA_PACKAGE_VERSION=version)
    subprocess.run([os.path.join(ROOT, "scripts", "package-windows.sh"), exe, out], env=env,
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(out, f"veltora-{version}-win64.msi")


def extract_program(msi, out):
    subprocess.run(["msiextract", "-C", out, msi], check=True, stdout=subprocess.DEVNULL)
    for folder, _, files in os.walk(out):
        if "veltora.exe" in files:
            return os.path.join(folder, "veltora.exe")
    raise Failure(f"no veltora.exe in {msi}")


def check_package(msi, version):
    props = properties(msi)
    check(props.get("UpgradeCode") == UPGRADE_CODE,
          f"UpgradeCode {props.get('UpgradeCode')}, not the program's {UPGRADE_CODE}")
    check(props.get("ALLUSERS") == "1", f"ALLUSERS {props.get('ALLUSERS')!r}, not 1 (per machine)")
    check(props.get("ProductName") == PRODUCT, f"ProductName reads {props.get('ProductName')!r}")
    check(props.get("Manufacturer") == PRODUCT, f"Manufacturer reads {props.get('Manufacturer')!r}")
    check(props.get("ProductVersion") == version,
          f"ProductVersion {props.get('ProductVersion')}, the file is named for {version}")
    return props


def check_installed(wine, msi, props, version):
    files = msi_table(msi, "File")
    for row in files:
        name = row["FileName"].split("|")[-1]
        path = wine.unix(INSTALL_DIR + "\\" + name)
        if check(os.path.isfile(path), f"{name} is not installed in {INSTALL_DIR}"):
            check(os.path.getsize(path) == int(row["FileSize"]),
                  f"{name}: {os.path.getsize(path)} bytes installed, {row['FileSize']} in the package")

    links = shortcuts(wine)
    if check(len(links) == 1, f"Start-menu shortcuts named {PRODUCT}: {links}"):
        link = read_lnk(links[0])
        check(same_path(link["target"], PROGRAM) or
              names_in_order(link["idlist"], ["Program Files", PRODUCT, "veltora.exe"]),
              f"the shortcut points at {link['target']!r}, not {PROGRAM}")
        check((link.get("workdir") or "").rstrip("\\").lower() == INSTALL_DIR.lower(),
              f"the shortcut starts in {link.get('workdir')!r}")
        icon = link.get("icon") or ""
        check(icon.lower().endswith(".ico") and os.path.isfile(wine.unix(icon)),
              f"the shortcut's icon {icon!r} is not an installed icon")

    entries = products(wine)
    code = props["ProductCode"]
    if check(list(entries) == [code], f"entries in Apps & features: {list(entries)}, not [{code}]"):
        entry = entries[code]
        check(entry.get("Publisher") == PRODUCT, f"publisher {entry.get('Publisher')!r}")
        check(entry.get("DisplayVersion") == version, f"version {entry.get('DisplayVersion')!r}")
        uninstall = entry.get("UninstallString", "")
        check(code.lower() in uninstall.lower() and "msiexec" in uninstall.lower(),
              f"it uninstalls with {uninstall!r}")
    # Apps & features shows the icon the package registered for the product.
    icons = [values.get("ProductIcon", "") for values in wine.registry(PRODUCTS_KEY).values()
             if values.get("ProductName") == PRODUCT]
    check(len(icons) == 1 and icons[0] and os.path.isfile(wine.unix(icons[0])),
          f"the product's icon is not registered: {icons}")


def check_starts(wine):
    """Starts the installed program by its Windows path and waits for its
    main window; ends it with the prefix's processes."""
    program = subprocess.Popen(["wine", PROGRAM], env=wine.env, cwd=wine.unix(INSTALL_DIR),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env_display = os.environ.get("DISPLAY")
    os.environ["DISPLAY"] = wine.env["DISPLAY"]   # for xdotool
    try:
        end, title = time.time() + 120, None
        while time.time() < end and program.poll() is None and title is None:
            for wid in xdo("search", "--onlyvisible", "--name", "").split():
                name = xdo("getwindowname", wid).strip()
                if MAIN_TITLE.match(name):
                    title = name
            time.sleep(0.5)
        check(title is not None,
              "the installed program showed no main window" +
              (f" (it ended with {program.returncode})" if program.poll() is not None else ""))
        if title:
            print(f"started: {title!r}")
    finally:
        if env_display is None:
            del os.environ["DISPLAY"]
        else:
            os.environ["DISPLAY"] = env_display
        subprocess.run(["wineserver", "-k"], env=wine.env, capture_output=True, timeout=60)
        program.wait(60)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.split("\n\n")[1])
    msi = os.path.abspath(sys.argv[1])
    found = re.match(r"veltora-([0-9.]+)-win64\.msi$", os.path.basename(msi))
    if not found:
        sys.exit(f"{msi}: not named veltora-<version>-win64.msi")
    version = found.group(1)
    if not os.path.isfile(msi):
        sys.exit(f"{msi}: no such file")
    props = check_package(msi, version)
    if failures:
        sys.exit(1)

    work = tempfile.mkdtemp(prefix="veltora-msi-packages-")
    xvfb, display = start_xvfb()
    wine = None
    try:
        exe = extract_program(msi, os.path.join(work, "extracted"))
        older = package(exe, OLDER_VERSION, os.path.join(work, "older"))
        rebuilt = package(exe, version, os.path.join(work, "rebuilt"))
        wine = Wine(display)

        def install(package_msi, expected_code, what):
            code = wine.msiexec("/i", package_msi)
            entries = products(wine)
            check(code == 0, f"{what}: msiexec /i ended with {code}")
            check(list(entries) == [expected_code],
                  f"{what}: entries in Apps & features {list(entries)}, not [{expected_code}]")

        install(older, properties(older)["ProductCode"], "older")
        install(rebuilt, properties(rebuilt)["ProductCode"], "upgrade")
        install(msi, props["ProductCode"], "same version")
        check_installed(wine, msi, props, version)
        check_starts(wine)

        code = wine.msiexec("/i", older)
        check(code != 0, "downgrade: the older package installed over the newer")
        check(list(products(wine)) == [props["ProductCode"]] and
              os.path.isfile(wine.unix(PROGRAM)),
              "downgrade: the installed program did not stay")

        code = wine.msiexec("/x", msi)
        check(code == 0, f"removal: msiexec /x ended with {code}")
        check(not os.path.exists(wine.unix(INSTALL_DIR)), f"removal: {INSTALL_DIR} is still there")
        check(not shortcuts(wine), "removal: the Start-menu shortcut is still there")
        check(not products(wine), "removal: the entry in Apps & features is still there")
    except (Failure, subprocess.CalledProcessError, subprocess.TimeoutExpired) as error:
        failures.append(str(error))
        print("FAIL:", error)
    finally:
        if wine:
            wine.close()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print(f"{len(failures)} failure(s)")
        sys.exit(1)
    print(f"{os.path.basename(msi)}: installs, upgrades, starts and uninstalls")


if __name__ == "__main__":
    main()
