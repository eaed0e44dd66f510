# A short tour of vhost: each line is a command made from its keyword and text.
Null Start of the demo
Checkpoint Initial state
.count Object
.view
Null End of the demo
