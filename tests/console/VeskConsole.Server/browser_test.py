#!/usr/bin/env python3
"""Drives the remote console page in headless Chromium against a running
console_server_demo: types "Add 2 3" in the page and waits for its answer, 5, to
arrive in the log area over the log socket (token and Origin checks passed); then works
one widget of every kind (button, toggle, slider, dropdown, text input) and reads the
values back from the server with the demo's "Status" command; then types words into the
text input one key at a time, as fast as the driver types, and reads each back from the
server (the last value typed must be the one it holds); last, an overflowing "Add" must
be reported as an error.

usage: browser_test.py DEMO_BINARY"""
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def call(base, method, path, body=None):
    data = None if body is None else json.dumps(body).encode()
    request = urllib.request.Request(base + path, data=data, method=method,
                                     headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(request, timeout=30) as answer:
        return json.loads(answer.read().decode())["value"]


def wait_for(predicate, what, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.2)
    raise SystemExit("timed out waiting for " + what)


ELEMENT = "element-6066-11e4-a52e-4f735466cecf"


def drive_widgets(base, sid):
    """One action on each widget kind of the demo's panel, as a user makes it. The panel
    is rebuilt whenever a value changes, so every element is looked up afresh (by XPath:
    the console's own widgets come first on the panel)."""
    def find(xpath):
        def found():
            try:
                return call(base, "POST", "/session/%s/element" % sid, {"using": "xpath", "value": xpath})
            except OSError:
                return None
        return list(wait_for(found, "the widget " + xpath).values())[0]

    def click(xpath):
        call(base, "POST", "/session/%s/element/%s/click" % (sid, find(xpath)), {})

    def script(xpath, body):
        call(base, "POST", "/session/%s/execute/sync" % sid, {"script": body, "args": [{ELEMENT: find(xpath)}]})

    panel = "//div[@id='commandButtons']"
    click(panel + "//button[normalize-space(.)='Press me']")
    click(panel + "//div[b='God mode']/input[@type='checkbox']")
    # A range input cannot be dragged to a value by the driver: set it and fire the
    # change a drag ends with.
    script(panel + "//div[b='Speed:']/input[@type='range']",
           "arguments[0].value = '2.5'; arguments[0].dispatchEvent(new Event('change'));")
    click(panel + "//div[b='Mode:']/select/option[.='Hard']")
    # One input event with the whole text, so that no partial text can arrive last.
    script(panel + "//div[b='Name:']/input[@type='text']",
           "arguments[0].value = 'Zed'; arguments[0].dispatchEvent(new Event('input'));")


WORDS = ["Benjamin", "Zed", "Alexandria", "Kim", "Maximilian", "Bo", "Theodora", "Lu",
         "Christopher", "Ida", "Ferdinand", "Ana"]


def type_words(base, sid, type_command, output_text, first):
    """Replaces the text input's value with each word, key by key (every key sends a
    change), then asks the server for its values until the word shows or time runs out."""
    field = "//div[@id='commandButtons']//div[b='Name:']/input[@type='text']"
    previous = first
    for word in WORDS:
        element = list(call(base, "POST", "/session/%s/element" % sid,
                            {"using": "xpath", "value": field}).values())[0]
        call(base, "POST", "/session/%s/element/%s/value" % (sid, element),
             {"text": "\ue003" * len(previous) + word})
        previous = word

        def held():
            call(base, "POST", "/session/%s/execute/sync" % sid,
                 {"script": "document.getElementById('output').innerHTML = '';", "args": []})
            type_command("Status")
            time.sleep(0.3)
            names = re.findall(r"status .*? name=([A-Za-z]*)", output_text() or "")
            return names[-1] if names and names[-1] == word else None
        try:
            wait_for(held, "the typed word " + word, seconds=10)
        except SystemExit:
            names = re.findall(r"status .*? name=([A-Za-z]*)", output_text() or "")
            raise SystemExit("typed %r, the server holds %r" % (word, names[-1] if names else None))
    print("typed words held:", " ".join(WORDS))


def main():
    demo_binary = sys.argv[1]
    chromedriver = shutil.which("chromedriver")
    chromium = shutil.which("chromium")
    if not chromedriver or not chromium:
        print("chromium and chromium-driver are not installed: skipped")
        return 77

    profile = tempfile.mkdtemp(prefix="vesk-browser-")
    demo = subprocess.Popen([demo_binary, "--port", str(free_port())], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)
    driver = None
    try:
        address = None
        for line in demo.stdout:
            if "runs in development builds only" in line:
                print("a build without VESK_CONSOLE_SERVER: the demo's server does not start: skipped")
                return 77
            if line.startswith("Console page: "):
                address = line.split(": ", 1)[1].strip()
                break
        if not address:
            raise SystemExit("the demo printed no address")

        driver_port = free_port()
        driver = subprocess.Popen([chromedriver, "--port=%d" % driver_port],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        base = "http://127.0.0.1:%d" % driver_port

        def ready():
            try:
                return call(base, "GET", "/status")["ready"]
            except OSError:
                return False
        wait_for(ready, "chromedriver")

        args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile]
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        session = call(base, "POST", "/session", {"capabilities": {"alwaysMatch": {
            "browserName": "chrome", "goog:chromeOptions": {"binary": chromium, "args": args}}}})
        sid = session["sessionId"]
        try:
            call(base, "POST", "/session/%s/url" % sid, {"url": address})
            if call(base, "GET", "/session/%s/title" % sid) != "Vesk Console":
                raise SystemExit("the page was not served")
            element = call(base, "POST", "/session/%s/element" % sid, {"using": "css selector", "value": "#input"})
            input_id = list(element.values())[0]

            def output_text():
                return call(base, "POST", "/session/%s/execute/sync" % sid,
                            {"script": "return document.getElementById('output').textContent;", "args": []})
            def type_command(command):
                call(base, "POST", "/session/%s/element/%s/value" % (sid, input_id), {"text": command + "\ue007"})

            type_command("Add 2 3")
            text = wait_for(lambda: re.search(r"\b5\b", output_text() or "") and output_text(), "the answer 5")
            print("log area:", text.strip())
            drive_widgets(base, sid)

            # The values as the server holds them; the widgets' requests may still be on
            # their way, so the command is repeated until they have all arrived.
            expected = "status presses=1 godMode=true speed=2.5 mode=Hard name=Zed"

            def status_shown():
                type_command("Status")
                time.sleep(0.3)
                return expected in (output_text() or "")
            try:
                wait_for(status_shown, "the widgets' values on the server")
            except SystemExit:
                shown = re.findall(r"status [^\[]*", output_text() or "")
                raise SystemExit("expected %r, the server shows %r" % (expected, shown[-1] if shown else None))

            type_words(base, sid, type_command, output_text, "Zed")

            type_command("Add 2147483647 1")
            wait_for(lambda: "does not fit a 32-bit integer" in (output_text() or ""), "the overflow error")
            if "-2147483648" in output_text():
                raise SystemExit("the overflowing sum was answered")
        finally:
            call(base, "DELETE", "/session/%s" % sid)
        return 0
    finally:
        if driver:
            driver.terminate()
            driver.wait()
        demo.terminate()
        demo.wait()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
