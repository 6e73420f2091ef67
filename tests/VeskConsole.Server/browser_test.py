#!/usr/bin/env python3
"""Drives the remote console page in headless Chromium against a running
console_server_demo: types "Add 2 3" in the page and waits for its answer, 5, to
arrive in the log area over the log socket (token and Origin checks passed).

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


def main():
    demo_binary = sys.argv[1]
    chromedriver = shutil.which("chromedriver")
    chromium = shutil.which("chromium")
    if not chromedriver or not chromium:
        print("chromium and chromium-driver are not installed: skipped")
        return 77

    profile = tempfile.mkdtemp(prefix="vesk-browser-")
    demo = subprocess.Popen([demo_binary, "--port", str(free_port())], stdout=subprocess.PIPE, text=True)
    driver = None
    try:
        address = None
        for line in demo.stdout:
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
            call(base, "POST", "/session/%s/element/%s/value" % (sid, input_id), {"text": "Add 2 3\ue007"})
            text = wait_for(lambda: re.search(r"\b5\b", output_text() or "") and output_text(), "the answer 5")
            print("log area:", text.strip())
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
