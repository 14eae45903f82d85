"""The tally of the Python check scripts: every check passes or prints its
failure, with the end of what explains it."""


class Check:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def __call__(self, what, ok, detail=""):
        if ok:
            self.passed += 1
        else:
            self.failed += 1
            print("FAIL %s %s" % (what, str(detail)[-1500:]))
        return ok
