# SPDX-License-Identifier: MIT
"""Debian's Orca, started as /usr/bin/orca starts it, but speaking into a file: each phrase it
would hand the synthesiser is one line of SPEECH (Orca's own speech log, flushed as it is
said), so a test reads what a user would hear without a sound server or a synthesiser's
timing. Each event and key Orca handles adds a byte to ACTIVITY, which tells a test when Orca
has gone quiet. DEBUG, if given, gets Orca's debug log line by line.
usage: OrcaLaunch.py SPEECH ACTIVITY [DEBUG]"""
import logging
import sys

sys.path.insert(0, "/usr/lib/python3/dist-packages")
from orca import debug, speechserver  # noqa: E402


class SpeechServer(speechserver.SpeechServer):
    """Orca's own speech log (its "speech" logger) is the transcript; this server is silent."""

    _server = None

    @staticmethod
    def getFactoryName():
        return "transcript"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._server is None:
            SpeechServer._server = SpeechServer()
        return SpeechServer._server

    @staticmethod
    def shutdownActiveServers():
        pass

    def getInfo(self):
        return ["transcript", "transcript"]

    def getVoiceFamilies(self):
        return []


def main():
    if len(sys.argv) > 3:
        debug.debugLevel = debug.LEVEL_INFO
        debug.debugFile = open(sys.argv[3], "w", buffering=1)
    from orca import event_manager

    activity = open(sys.argv[2], "wb", buffering=0)

    def busy(method):
        def handled(*args, **kwargs):
            try:
                return method(*args, **kwargs)
            finally:
                activity.write(b".")

        return handled

    for name in ("_dequeue", "_processKeyboardEvent", "_processNewKeyboardEvent"):
        setattr(event_manager.EventManager, name, busy(getattr(event_manager.EventManager, name)))
    handler = logging.FileHandler(sys.argv[1], mode="w", encoding="utf-8")
    handler.setFormatter(logging.Formatter("%(message)s"))
    logging.getLogger("speech").addHandler(handler)

    from orca import orca

    manager = orca.getSettingsManager()
    # Orca imports its factory by name: this script's own module.
    manager.activate(None, {"speechServerFactory": "__main__", "speechServerInfo": None})
    return orca.main()


if __name__ == "__main__":
    sys.exit(main())
