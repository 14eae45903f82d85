#!/usr/bin/env python3
# Writes gini_sklearn.txt: for each two-way split table, the GINI rating of
# the split, -(nL * gini(left) + nR * gini(right)) / n, with the child
# impurities taken from a depth-1 decision tree that scikit-learn fits to
# records laid out as the table says (feature 0 on the left, 1 on the right).
#     /usr/bin/python3 gini_sklearn.py > gini_sklearn.txt   (Debian python3-sklearn)
from sklearn.tree import DecisionTreeClassifier

tables = {
    "t1": ([3, 1], [0, 4]),
    "t2": ([5, 2, 1], [1, 3, 6]),
    "t3": ([10, 0, 3], [2, 7, 7]),
    "t4": ([1, 1], [1, 1]),
}

for name, (left, right) in tables.items():
    X, y = [], []
    for side, counts in ((0, left), (1, right)):
        for cls, n in enumerate(counts):
            X += [[side]] * n
            y += [cls] * n
    tree = DecisionTreeClassifier(max_depth=1, random_state=0).fit(X, y).tree_
    n = tree.n_node_samples[0]
    if tree.node_count == 1:
        # No split is made when it gains nothing: both sides alike.
        nl, nr = sum(left), sum(right)
        g = tree.impurity[0]
        rating = -(nl * g + nr * g) / n
    else:
        l, r = tree.children_left[0], tree.children_right[0]
        rating = -(tree.n_node_samples[l] * tree.impurity[l]
                   + tree.n_node_samples[r] * tree.impurity[r]) / n
    print(name, repr(float(rating)))
