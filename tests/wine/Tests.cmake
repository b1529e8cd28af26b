# Filled in by the Windows tests.
