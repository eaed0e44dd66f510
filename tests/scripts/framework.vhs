# Framework commands through vhost: names, outcomes, hints and checkpoint wishes.
Null Prepare the document
Null
Checkpoint Before editing
FailWithCheckpoint
FailWithCheckpoint Import was refused

# Keywords are case-sensitive; an unknown one is reported and the run goes on.
checkpoint lower case
.count Object
.view
.load missing.mol
.nosuch
Null Last step
