# SPDX-License-Identifier: MIT
"""The page's three engines behind one small interface, for the page's tests and its bench:
Debian's Chromium through chromedriver (and its DevTools protocol), Firefox ESR through
WebDriver BiDi on a websocket of our own (Debian has no geckodriver), and WebKitGTK's
MiniBrowser through WebKitWebDriver, on the X display the caller gives it (it has no headless
mode). Input goes as W3C actions in all three; scripts are function bodies that read
`arguments`, the async ones ending by calling the last argument. Chromium and Firefox run on a
fresh profile in a temporary folder, WebKitGTK in an ephemeral automation session; each is
ended by the id of the process it started."""
import base64
import http.server
import json
import os
import queue
import shutil
import signal
import socket
import struct
import subprocess
import tempfile
import threading
import time

ENGINES = ("chromium", "firefox", "webkit")
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
# Where the test keeps the pointer's last place in the page, for xclick: its own global.
POINTER = "window.brywenPointer"


class Site:
    """A static server for one folder on 127.0.0.1, in a thread. Offline, it still takes
    connections on its port, answers none and counts what was asked: a request that reaches
    it then is one the service worker did not answer."""

    def __init__(self, folder, cache="no-cache", host="127.0.0.1", port=0):
        self.folder, self.cache, self.host, self.port = folder, cache, host, port
        self.requests, self.refused, self.offline = [], [], False
        self.connections, self.lock = set(), threading.Lock()
        self.held, self.let_go = set(), threading.Event()  # paths answered only once let go
        self.start()

    def start(self):
        site = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            protocol_version = "HTTP/1.1"  # connections kept open, as a real host's are
            # The headers and the body as they come: held back for an acknowledgement that
            # the browser delays, a small file would take some 40 ms more than from a host.
            disable_nagle_algorithm = True

            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=site.folder, **kwargs)

            def setup(self):
                super().setup()
                with site.lock:
                    site.connections.add(self.connection)

            def finish(self):
                with site.lock:
                    site.connections.discard(self.connection)
                try:
                    super().finish()
                except OSError:
                    pass

            def parse_request(self):
                if not super().parse_request():
                    return False
                if site.offline:
                    site.refused.append(self.path)
                    self.close_connection = True
                    return False
                if self.path.split("?")[0] in site.held:
                    site.let_go.wait(30)
                return True

            def end_headers(self):
                self.send_header("Cache-Control", site.cache)
                super().end_headers()

            def send_response(self, code, message=None):
                site.requests.append((self.path, code))
                super().send_response(code, message)

            def log_message(self, *args):
                pass

        class Server(http.server.ThreadingHTTPServer):
            def handle_error(self, request, address):
                pass  # a browser that went away mid-request: nothing for the test to hear

        self.server = Server((self.host, self.port), Handler)
        self.server.daemon_threads = True
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def drop_connections(self):
        with self.lock:
            held = list(self.connections)
        for connection in held:
            try:
                connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def go_offline(self):
        """The network gone: every connection the browser holds closed, and nothing answered."""
        self.offline = True
        self.refused = []
        self.drop_connections()

    def go_online(self):
        self.offline = False

    def hold(self, path):
        """Requests for path wait until release(): a slow network for that file alone."""
        self.held.add(path)

    def release(self):
        self.let_go.set()

    def stop(self):
        self.release()
        self.server.shutdown()
        self.server.server_close()
        self.drop_connections()
        self.thread.join()

    @property
    def url(self):
        return f"http://{self.host}:{self.port}/"


def end_process(process, group=False):
    """Ends a process this module started, by its id (and, with group, the processes it
    started in its own session, such as a browser's content processes)."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    if group:
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass


class SeleniumEngine:
    """Chromium and WebKitGTK: W3C WebDriver classic through Debian's selenium."""


    def navigate(self, url):
        self.driver.get(url)

    def js(self, body, *args):
        return self.driver.execute_script(body, *args)

    def js_async(self, body, *args, timeout=10, activation=False):
        self.driver.set_script_timeout(timeout)
        return self.driver.execute_async_script(body, *args)

    def perform(self, actions):
        from selenium.webdriver.remote.command import Command
        self.driver.execute(Command.W3C_ACTIONS, {"actions": actions})

    def release(self):
        from selenium.webdriver.remote.command import Command
        self.driver.execute(Command.W3C_CLEAR_ACTIONS)

    def title(self):
        return self.driver.title


class Chromium(SeleniumEngine):
    name = "chromium"

    def __init__(self, headless=True, accessible=False, size=(800, 600), network_log=True):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        self.profile = tempfile.mkdtemp(prefix="brywen-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        flags = ["--no-sandbox", "--disable-gpu", f"--window-size={size[0]},{size[1]}",
                 "--no-first-run", "--disable-extensions", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--disable-default-apps",
                 "--lang=en-US", "--user-data-dir=" + self.profile]
        if headless:
            flags.append("--headless=new")
        if accessible:
            flags.append("--force-renderer-accessibility")
        for flag in flags:
            options.add_argument(flag)
        # The network's log (for requests()) has the DevTools watch every request, at a cost
        # on the page's own thread that a bench must not count.
        logs = {"browser": "ALL", "performance": "ALL"} if network_log else {"browser": "ALL"}
        options.set_capability("goog:loggingPrefs", logs)
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.seen = []

    def quit(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def cdp(self, method, params=None):
        return self.driver.execute_cdp_cmd(method, params or {})

    def console(self):
        """What reached the console since the last call: (level, text)."""
        return [(e["level"], e["message"]) for e in self.driver.get_log("browser")]

    def requests(self):
        """Every request a page of the test's made since the last call: (page, url)."""
        out = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                params = message["params"]
                if params.get("documentURL", "").startswith("http://127.0.0.1:"):
                    out.append((params["documentURL"], params["request"]["url"]))
        return out

    def screenshot(self, clip):
        data = self.cdp("Page.captureScreenshot", {"format": "png", "clip": dict(clip, scale=1)})["data"]
        return base64.b64decode(data)

    def viewport(self, width, height, ratio=1, mobile=False):
        self.cdp("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                       "deviceScaleFactor": ratio, "mobile": mobile})

    def reset_viewport(self):
        self.cdp("Emulation.clearDeviceMetricsOverride")

    def touch(self, enabled):
        self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": enabled, "maxTouchPoints": 1})
        return True

    def allow_clipboard(self, origin):
        self.cdp("Browser.grantPermissions", {"origin": origin,
                                              "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})

    # For the bench: a script run before the page's own in every new document.
    def preload(self, source):
        self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": source})


class WebKit(SeleniumEngine):
    name = "webkit"

    def __init__(self, size=(800, 600), **_):
        from selenium import webdriver
        from selenium.webdriver.webkitgtk.options import Options
        assert os.environ.get("DISPLAY"), "WebKitGTK needs an X display"
        options = Options()
        options.binary_location = MINIBROWSER
        options.add_argument("--automation")  # which keeps nothing: its session is ephemeral
        self.driver = webdriver.WebKitGTK(executable_path="/usr/bin/WebKitWebDriver", options=options)
        self.driver.set_window_rect(0, 0, *size)
        self.offset = None

    def quit(self):
        self.driver.quit()

    def console(self):
        return None  # WebKitWebDriver reads none

    @staticmethod
    def console_of_load(url, settle):
        """What reached the console of a load of url in a MiniBrowser of its own: it writes its
        console out when asked, though neither under automation nor in private browsing. It
        has a home of its own, removed after; settle() waits for what the load is to do; then
        it is ended, with its web and network processes, by its session's id."""
        home = tempfile.mkdtemp(prefix="brywen-webkit-")
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"))
        with tempfile.TemporaryFile() as out:
            process = subprocess.Popen([MINIBROWSER, "--enable-write-console-messages-to-stdout=true", url],
                                       stdout=out, stderr=subprocess.STDOUT, env=env, start_new_session=True)
            try:
                settle()
            finally:
                end_process(process, group=True)
                shutil.rmtree(home, ignore_errors=True)
            out.seek(0)
            return [line for line in out.read().decode(errors="replace").splitlines() if "CONSOLE " in line]

    # WebKitWebDriver's right and middle buttons are never let go: a later left press is then
    # no pointerdown. Those clicks go as real X input instead, at the page's point on screen.
    def xclick(self, x, y, button):
        if self.offset is None:
            self.js(f"{POINTER} = null; addEventListener('mousemove', (e) => {{"
                    f" {POINTER} = [e.clientX, e.clientY]; }}, true);")
            rect = self.driver.get_window_rect()
            sx, sy = rect["x"] + rect["width"] // 2, rect["y"] + rect["height"] // 2
            subprocess.run(["xdotool", "mousemove", str(sx), str(sy)], check=True)
            end = time.monotonic() + 5
            while not self.js(f"return {POINTER}"):
                assert time.monotonic() < end, "the X pointer does not reach the page"
                time.sleep(0.05)
            cx, cy = self.js(f"return {POINTER}")
            self.offset = (sx - cx, sy - cy)
        number = {"left": "1", "middle": "2", "right": "3"}[button]
        subprocess.run(["xdotool", "mousemove", str(round(x + self.offset[0])), str(round(y + self.offset[1])),
                        "click", number], check=True)


class WebSocket:
    """Just enough of RFC 6455 for a client on 127.0.0.1: text frames out (masked), text
    frames in (whole or in pieces), pings answered."""

    def __init__(self, host, port, path):
        self.sock = socket.create_connection((host, port), timeout=30)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET {path} HTTP/1.1\r\nHost: {host}:{port}\r\nUpgrade: websocket\r\n"
                           f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n").encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            assert chunk, "the websocket closed during the handshake"
            head += chunk
        head, self.buffer = head.split(b"\r\n\r\n", 1)
        assert head.split(b" ")[1] == b"101", head.decode(errors="replace")
        self.sock.settimeout(None)
        self.send_lock = threading.Lock()

    def _exactly(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise ConnectionError("the websocket closed")
            self.buffer += chunk
        out, self.buffer = self.buffer[:n], self.buffer[n:]
        return out

    def _frame(self, opcode, payload):
        head = bytes([0x80 | opcode])
        n = len(payload)
        if n < 126:
            head += bytes([0x80 | n])
        elif n < 1 << 16:
            head += bytes([0x80 | 126]) + struct.pack(">H", n)
        else:
            head += bytes([0x80 | 127]) + struct.pack(">Q", n)
        mask = os.urandom(4)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload)) if n < 4096 else \
            (int.from_bytes(payload, "big") ^ int.from_bytes((mask * (n // 4 + 1))[:n], "big")).to_bytes(n, "big")
        with self.send_lock:
            self.sock.sendall(head + mask + masked)

    def send(self, text):
        self._frame(0x1, text.encode())

    def receive(self):
        message = b""
        while True:
            b0, b1 = self._exactly(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._exactly(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._exactly(8))[0]
            payload = self._exactly(n)
            opcode = b0 & 0x0F
            if opcode == 0x9:
                self._frame(0xA, payload)
            elif opcode == 0x8:
                raise ConnectionError("the websocket closed")
            elif opcode in (0x0, 0x1, 0x2):
                message += payload
                if b0 & 0x80:
                    return message.decode()

    def close(self):
        try:
            self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.sock.close()


class BidiError(Exception):
    pass


class Firefox:
    """Firefox ESR driven through WebDriver BiDi, which it speaks itself."""

    name = "firefox"

    def __init__(self, headless=True, accessible=False, size=(800, 600), prefs=None):
        # The profile, and a home of its own for what Firefox keeps beside a profile.
        self.root = tempfile.mkdtemp(prefix="brywen-firefox-")
        self.profile, home = os.path.join(self.root, "profile"), os.path.join(self.root, "home")
        os.mkdir(self.profile)
        os.mkdir(home)
        settings = {"browser.shell.checkDefaultBrowser": False, "intl.accept_languages": "en-US",
                    "browser.startup.homepage_override.mstone": "ignore",
                    "datareporting.policy.dataSubmissionEnabled": False,
                    "focusmanager.testmode": True}
        if accessible:
            settings["accessibility.force_disabled"] = 0
        settings.update(prefs or {})
        with open(os.path.join(self.profile, "user.js"), "w", encoding="utf-8") as f:
            for key, value in settings.items():
                f.write(f"user_pref({json.dumps(key)}, {json.dumps(value)});\n")
        env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_") or k == "XDG_RUNTIME_DIR"}
        env.update(HOME=home, MOZ_CRASHREPORTER_DISABLE="1")
        if accessible:
            env["GNOME_ACCESSIBILITY"] = "1"
        command = ["/usr/bin/firefox-esr", "--no-remote", "--profile", self.profile,
                   "--remote-debugging-port", "0", f"--window-size={size[0]},{size[1]}"]
        if headless:
            command.insert(1, "--headless")
        self.process = subprocess.Popen(command + ["about:blank"], env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                        start_new_session=True)
        self.log, address = [], queue.Queue()

        def read_errors():
            for line in self.process.stderr:
                text = line.decode(errors="replace").rstrip()
                self.log.append(text)
                if "WebDriver BiDi listening on ws://" in text:
                    address.put(text.split("ws://", 1)[1].strip())

        threading.Thread(target=read_errors, daemon=True).start()
        self.next_id, self.waiting, self.events = 0, {}, []
        self.id_lock = threading.Lock()
        try:
            where = address.get(timeout=60)
            host, port = where.split("/")[0].rsplit(":", 1)
            self.ws = WebSocket(host, int(port), "/session")
            threading.Thread(target=self._read, daemon=True).start()
            self.send("session.new", {"capabilities": {}})
            first = self.send("browsingContext.getTree", {})["contexts"][0]["context"]
            # The first window's document never has the focus: a tab opened through BiDi has.
            self.context = self.send("browsingContext.create", {"type": "tab"})["context"]
            self.send("browsingContext.close", {"context": first})
            self.size = size
            self.reset_viewport()
            self.send("session.subscribe", {"events": ["log.entryAdded", "network.beforeRequestSent"]})
            self.location = ""
        except BaseException:
            self.quit()
            raise

    def _read(self):
        while True:
            try:
                message = json.loads(self.ws.receive())
            except (ConnectionError, OSError, ValueError):
                for box in list(self.waiting.values()):
                    box.put({"error": "closed", "message": "the browser went away"})
                return
            if "id" in message and message["id"] in self.waiting:
                self.waiting.pop(message["id"]).put(message)
            elif message.get("type") == "event":
                message["page"] = self.location  # the page the tab shows as it happens
                self.events.append(message)

    def send(self, method, params, timeout=60):
        with self.id_lock:
            self.next_id += 1
            number = self.next_id
        box = queue.Queue()
        self.waiting[number] = box
        self.ws.send(json.dumps({"id": number, "method": method, "params": params}))
        try:
            answer = box.get(timeout=timeout)
        except queue.Empty:
            self.waiting.pop(number, None)
            raise BidiError(f"{method}: no answer in {timeout} s")
        if answer.get("type") == "error" or "error" in answer:
            raise BidiError(f"{method}: {answer.get('error')}: {answer.get('message')}")
        return answer["result"]

    def quit(self):
        try:
            if getattr(self, "ws", None):
                try:
                    self.send("session.end", {}, timeout=5)
                except (BidiError, OSError):
                    pass
                self.ws.close()
        finally:
            end_process(self.process, group=True)
            shutil.rmtree(self.root, ignore_errors=True)

    def navigate(self, url):
        self.location = url
        self.send("browsingContext.navigate", {"context": self.context, "url": url, "wait": "complete"})

    def _call(self, function, args, timeout, activation):
        result = self.send("script.callFunction", {
            "functionDeclaration": function, "awaitPromise": True, "userActivation": activation,
            "arguments": [{"type": "string", "value": json.dumps(list(args))}],
            "target": {"context": self.context}}, timeout=timeout + 5)
        if result["type"] == "exception":
            details = result["exceptionDetails"]
            raise BidiError(details.get("text") or json.dumps(details)[:300])
        return json.loads(result["result"]["value"])

    def js(self, body, *args, activation=False):
        return self._call("function(args) { return JSON.stringify((function() {\n" + body +
                          "\n}).apply(this, JSON.parse(args)) ?? null); }", args, 30, activation)

    def js_async(self, body, *args, timeout=10, activation=False):
        return self._call("function(args) { return new Promise((resolve, reject) => {"
                          f" const timer = setTimeout(() => reject(new Error('no answer in {timeout} s')), {timeout * 1000});"
                          " (function() {\n" + body + "\n}).apply(this, [...JSON.parse(args),"
                          " (value) => { clearTimeout(timer); resolve(JSON.stringify(value ?? null)); }]); }); }",
                          args, timeout, activation)

    def perform(self, actions):
        self.send("input.performActions", {"context": self.context, "actions": actions})

    def release(self):
        self.send("input.releaseActions", {"context": self.context})

    def title(self):
        return self.js("return document.title")

    def _take(self, method):
        taken = [e for e in self.events if e["method"] == method]
        self.events = [e for e in self.events if e["method"] != method]
        return taken

    def console(self):
        return [(e["params"].get("level"), e["params"].get("text")) for e in self._take("log.entryAdded")]

    def requests(self):
        out = []
        for e in self._take("network.beforeRequestSent"):
            request = e["params"]["request"]["url"]
            # The tab's requests are its page's; a worker's have no page to name.
            out.append((e["page"] if e["params"].get("context") == self.context else "", request))
        return out

    def screenshot(self, clip):
        data = self.send("browsingContext.captureScreenshot", {
            "context": self.context, "clip": {"type": "box", "x": clip["x"], "y": clip["y"],
                                              "width": clip["width"], "height": clip["height"]}})["data"]
        return base64.b64decode(data)

    def viewport(self, width, height, ratio=1, mobile=False):
        self.send("browsingContext.setViewport", {"context": self.context,
                                                  "viewport": {"width": width, "height": height},
                                                  "devicePixelRatio": ratio})

    def reset_viewport(self):
        self.send("browsingContext.setViewport", {"context": self.context, "devicePixelRatio": None,
                                                  "viewport": {"width": self.size[0], "height": self.size[1]}})

    def allow_clipboard(self, origin):
        pass  # the write is made with the user's activation instead

    def preload(self, source):
        self.send("script.addPreloadScript", {"functionDeclaration": "() => {\n" + source + "\n}"})


def launch(name, **options):
    return {"chromium": Chromium, "firefox": Firefox, "webkit": WebKit}[name](**options)
